/*
 * Runs the print-settings dialog and carries its choices to a paint box. The constructor clamps
 * the incoming data, builds the widgets and wires signals that write into the dialog's own copy
 * FData. Prepare then fills the controls from FData and loads each label box's history. Print
 * stores the box texts and ends with result 1, while Cancel ends with result 2.
 * ShowDruckEinstellungen builds the dialog, lays the texts remembered from the previous dialog
 * over the boxes, copies FData back only on result 1, and saves the histories.
 */
#include "shared/graphics/Form_401.h"

#include "shared/ui/HistCoBo.h"
#include "shared/graphics/PaintWC.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <optional>

namespace {

// The texts of the three label boxes at the end of the last dialog since the program started.
std::array<std::optional<std::string>, 3> &RememberedTexts()
{
    // A function-local static lives for the whole run; each slot stays empty until the first
    // dialog closes.
    static std::array<std::optional<std::string>, 3> texts;
    return texts;
}

// Width 10 with 3 decimals, leading blanks removed.
QString WindowValueText(double V)
{
    // Fixed notation of even the largest double needs about 314 characters, so 400 never
    // truncates.
    char buf[400];
    // Three decimals with no padding, e.g. 12.5 gives "12.500" and -0.25 gives "-0.250".
    auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, 3);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

} // namespace

std::string PrintBannerLine()
{
    // The upper-cased application name, followed by a space and the version only when a version is
    // set.
    std::string s = QCoreApplication::applicationName().toUpper().toStdString();
    const std::string v = QCoreApplication::applicationVersion().toStdString();
    if (!v.empty()) s += " " + v;
    return s;
}

TForm401::TForm401(QWidget *Owner, const TForm401Data &Data, const std::string &IniFileName) : QDialog(Owner), FData(Data)
{
    // An out-of-range scale mode becomes 0, which disables the to-scale box in Prepare; an unknown
    // orientation becomes portrait.
    if (FData.ScaleMode > 2) FData.ScaleMode = 0;
    if (FData.Orientation != 1 && FData.Orientation != 2) FData.Orientation = 1;
    setWindowTitle(QStringLiteral("Einstellungen drucken"));

    auto *format = new QGroupBox(QStringLiteral("Format"), this);
    FPortrait = new QRadioButton(QStringLiteral("Hochformat"), format);
    FLandscape = new QRadioButton(QStringLiteral("Querformat"), format);
    auto *fl = new QVBoxLayout(format);
    fl->addWidget(FPortrait);
    fl->addWidget(FLandscape);
    FToScale = new QCheckBox(QStringLiteral("maßstäblich"), this);
    auto *caption = new QLabel(QStringLiteral("Beschriftungsfeld"), this);
    for (int i = 0; i < 3; ++i) {
        auto *b = new THistComboBox(this);
        b->IniFileName = IniFileName;
        b->IniSection = "Beschriftung_" + std::to_string(i + 1);
        b->setMinimumWidth(300);
        FBoxes[static_cast<size_t>(i)] = b;
    }
    FDateTime = new QCheckBox(QStringLiteral("Datum/ Zeit"), this);
    auto *area = new QGroupBox(QStringLiteral("Bereich"), this);
    // The window range is only displayed, so the whole group is disabled.
    area->setEnabled(false);
    auto *al = new QGridLayout(area);
    const char *names[4] = {"xmin =", "xmax =", "ymin =", "ymax ="};
    for (int i = 0; i < 4; ++i) {
        al->addWidget(new QLabel(QString::fromLatin1(names[i]), area), i, 0);
        FValues[static_cast<size_t>(i)] = new QLabel(area);
        al->addWidget(FValues[static_cast<size_t>(i)], i, 1);
    }
    FPrint = new QPushButton(QStringLiteral("Drucken"), this);
    FCancel = new QPushButton(QStringLiteral("Abbruch"), this);
    FPrint->setDefault(true);

    auto *main = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(format);
    left->addWidget(FToScale);
    top->addLayout(left);
    top->addWidget(area);
    main->addLayout(top);
    main->addWidget(caption);
    for (THistComboBox *b : FBoxes) main->addWidget(b);
    main->addWidget(FDateTime);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FPrint);
    buttons->addWidget(FCancel);
    main->addLayout(buttons);

    connect(FPortrait, &QRadioButton::toggled, this, [this](bool on) {
        if (on) FData.Orientation = 1;
    });
    connect(FLandscape, &QRadioButton::toggled, this, [this](bool on) {
        if (on) FData.Orientation = 2;
    });
    connect(FToScale, &QCheckBox::toggled, this, [this](bool on) {
        // Mode 0 means no choice and stays 0 whatever the box shows; otherwise the box selects 2
        // (to scale) or 1.
        if (FData.ScaleMode != 0) FData.ScaleMode = on ? 2 : 1;
    });
    connect(FPrint, &QPushButton::clicked, this, [this] {
        // Each box's text is committed before it is read into FData.
        for (THistComboBox *b : FBoxes) b->CommitText();
        FData.Line1 = FBoxes[0]->currentText().toStdString();
        FData.Line2 = FBoxes[1]->currentText().toStdString();
        FData.Line3 = FBoxes[2]->currentText().toStdString();
        FData.DateTime = FDateTime->isChecked();
        // The result 1 is the value ShowDruckEinstellungen tests after exec.
        done(1);
    });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// SaveHistories clears each box's file name, so a second call here after ShowDruckEinstellungen
// has already saved does not write the same history again.
TForm401::~TForm401() { SaveHistories(); }

void TForm401::Prepare()
{
    FValues[0]->setText(WindowValueText(FData.Window.xmin));
    FValues[1]->setText(WindowValueText(FData.Window.xmax));
    FValues[2]->setText(WindowValueText(FData.Window.ymin));
    FValues[3]->setText(WindowValueText(FData.Window.ymax));
    FPortrait->setChecked(FData.Orientation == 1);
    FLandscape->setChecked(FData.Orientation == 2);
    FToScale->setEnabled(FData.ScaleMode != 0);
    FToScale->setChecked(FData.ScaleMode == 2);
    FDateTime->setChecked(FData.DateTime);
    const std::string lines[3] = {FData.Line1, FData.Line2, FData.Line3};
    for (int i = 0; i < 3; ++i) {
        THistComboBox *b = FBoxes[static_cast<size_t>(i)];
        b->LoadHistory();
        b->setEditText(QString::fromStdString(lines[i]));
        // A box with a history shows its newest entry.
        if (!b->History().Items.empty()) b->setCurrentIndex(0);
    }
    FBoxes[0]->setFocus();
}

bool TForm401::SaveHistories()
{
    bool ok = true;
    for (THistComboBox *b : FBoxes) {
        try {
            // &= keeps ok false once any box fails, and the try per box lets the remaining boxes
            // still save.
            ok &= b->SaveHistory();
        } catch (...) {
            ok = false;
        }
        // Saved once; the box's own destructor need not write again.
        b->IniFileName.clear();
    }
    return ok;
}

std::array<std::string, 3> TForm401::BoxTexts() const
{
    return {FBoxes[0]->currentText().toStdString(), FBoxes[1]->currentText().toStdString(),
            FBoxes[2]->currentText().toStdString()};
}

void TForm401::SetBoxTexts(const std::array<std::string, 3> &Texts)
{
    for (int i = 0; i < 3; ++i) FBoxes[static_cast<size_t>(i)]->setEditText(QString::fromStdString(Texts[static_cast<size_t>(i)]));
}

void ShowDruckEinstellungen(QWidget *Owner, bool &Ok, TForm401Data &Data, const std::string &IniFileName)
{
    // Cleared first, so every path except Print leaves Ok false.
    Ok = false;
    // An empty first line gets the banner before the dialog copies the data.
    if (Data.Line1.empty()) Data.Line1 = PrintBannerLine();
    TForm401 f(Owner, Data, IniFileName);
    f.Prepare();
    // The texts typed last win, also after a cancelled dialog.
    auto &remembered = RememberedTexts();
    std::array<std::string, 3> texts = f.BoxTexts();
    for (size_t i = 0; i < 3; ++i)
        if (remembered[i]) texts[i] = *remembered[i];
    f.SetBoxTexts(texts);
    if (f.exec() == 1) {
        // Only the six user choices are copied back; the caller's Window is left as it was.
        const TForm401Data d = f.Data();
        Data.ScaleMode = d.ScaleMode;
        Data.Orientation = d.Orientation;
        Data.Line1 = d.Line1;
        Data.Line2 = d.Line2;
        Data.Line3 = d.Line3;
        Data.DateTime = d.DateTime;
        Ok = true;
    }
    const std::array<std::string, 3> now = f.BoxTexts();
    // Stored whatever the result, since texts are read after exec.
    for (size_t i = 0; i < 3; ++i) remembered[i] = now[i];
    f.SaveHistories();
}

void ApplyPrintSettings(TPaintBoxWC &Box, const TForm401Data &Data)
{
    // The dialog's numeric codes are converted into the paint box's orientation and to-scale
    // settings.
    Box.PrintOrientation = PrintOrientationOf(Data.Orientation);
    Box.PrintToScale = PrintToScaleOf(Data.ScaleMode);
    Box.PrintLine1 = Data.Line1;
    Box.PrintLine2 = Data.Line2;
    Box.PrintLine3 = Data.Line3;
    Box.PrintDateTime = Data.DateTime;
}
