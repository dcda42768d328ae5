/*
 * A modal dialog that edits a copy of the axis configuration (FEdit). The constructor fills the
 * controls from that copy and from the optional bounds, and the axis combos, range radio buttons,
 * alpha slider and alpha edit write back into it as the user works. OK checks the four ranges
 * before accepting. ShowIsoOptions runs the dialog, stores the two resolution choices in the
 * settings and merges the edited copy into the caller's configuration. FSetting keeps the slider
 * and the range choice from reacting while the code itself sets their controls.
 */
#include "vortan/fmIsoOptionsForm.h"

#include "ui_fmIsoOptionsForm.h"

#include "shared/FlEditCo.h"
#include "shared/XMLPrefs.h"
#include "shared/ui/Tools1Ui.h"
#include "vortan/fmVortanMainForm.h"

#include <QKeyEvent>

#include <cmath>

namespace {
// The allowed range of Alpha, and the base handed to TrackBarPosition and TrackBarValue, which map
// the slider's 0..100 onto kAlphaMin..kAlphaMax.
constexpr double kAlphaMin = 0.01, kAlphaMax = 5, kAlphaBase = 10;

QString Text(const std::string &S)
{
    return QString::fromStdString(S);
}

const char *const kResolutions[] = {"Sehr grob", "Grob", "Fein", "Sehr fein"};
} // namespace

// FN is clamped to 2..kIsoMaxVariables, so the axis combos always offer at least two variables.
TIsoOptionsForm::TIsoOptionsForm(QWidget *Owner, const TIsoAxisConfig &Config, int N, const double *Lower,
                                 const double *Upper, TCustomXMLPreferences &Prefs)
    : QDialog(Owner), FUi(std::make_unique<Ui::TIsoOptionsForm>()), FEdit(Config),
      FN(std::clamp(N, 2, kIsoMaxVariables)), FLower(Lower), FUpper(Upper), FPrefs(Prefs)
{
    FUi->setupUi(this);
    FSetting = true;
    FUi->lblAlphaMin->setText(Text(FltToStr(kAlphaMin, 15)));
    FUi->lblAlphaMax->setText(Text(FltToStr(kAlphaMax, 15)));
    FUi->cbGrey->setChecked(FEdit.ColourMode == 1);
    for (TFltEdit *E : {FUi->edXMin, FUi->edXMax, FUi->edYMin, FUi->edYMax}) {
        E->SetFltFormat(ff_Double);
        E->SetMinValue(-1.7e308);
        E->SetMaxValue(1.7e308);
    }
    FUi->edXMin->SetValue(FEdit.XMin);
    FUi->edXMax->SetValue(FEdit.XMax);
    FUi->edYMin->SetValue(FEdit.YMin);
    FUi->edYMax->SetValue(FEdit.YMax);
    FUi->edAlpha->setText(Text(FltToStr(FEdit.Alpha, 3)));
    SetAlphaTrack(FEdit.Alpha);
    // Choosing the bounds as ranges is only possible when both bound arrays were given.
    FUi->rbBounds->setEnabled(FLower && FUpper);
    // Items are numbered from 1, so a combo index is always the variable number minus 1.
    for (int i = 1; i <= FN; ++i) {
        const QString Item = QStringLiteral("x%1 = X[%1]").arg(i);
        FUi->cbXAxis->addItem(Item);
        FUi->cbYAxis->addItem(Item);
    }
    int XVar, YVar;
    // IsoOptionsAxes reads the X and Y variables from the configuration's entries for FN
    // variables.
    IsoOptionsAxes(FEdit, FN, XVar, YVar);
    FUi->cbXAxis->setCurrentIndex(XVar - 1);
    FUi->cbYAxis->setCurrentIndex(YVar - 1);
    for (QComboBox *C : {FUi->cbResVTW, FUi->cbResSKN})
        for (const char *R : kResolutions)
            C->addItem(QString::fromUtf8(R));
    // The first choice exactly when the ranges are the axis variables' bounds.
    double XLo, XHi, YLo, YHi;
    // If either variable has no bounds, the comparison fails and rbRanges is checked. The equality
    // is exact: bounds 0..10 against ranges 0..10.0000001 also select rbRanges.
    const bool AreBounds = BoundsOf(FUi->cbXAxis->currentIndex() + 1, XLo, XHi) &&
                           BoundsOf(FUi->cbYAxis->currentIndex() + 1, YLo, YHi) && XLo == FEdit.XMin &&
                           XHi == FEdit.XMax && YLo == FEdit.YMin && YHi == FEdit.YMax;
    (AreBounds ? FUi->rbBounds : FUi->rbRanges)->setChecked(true);
    FSetting = false;
    // AxisChanged runs only after FSetting is cleared, so its ApplyRangeChoice takes effect. With
    // rbBounds checked, it copies the bounds into the range edits and disables them.
    AxisChanged();

    // Connected to activated, which only user choices emit. SwapAxes sets the indices in code and
    // then calls AxisChanged once itself.
    connect(FUi->cbXAxis, &QComboBox::activated, this, [this] { AxisChanged(); });
    connect(FUi->cbYAxis, &QComboBox::activated, this, [this] { AxisChanged(); });
    connect(FUi->btnSwap, &QPushButton::clicked, this, [this] { SwapAxes(); });
    // toggled fires both when rbBounds is checked and when it is unchecked, so this single
    // connection covers switching to either choice.
    connect(FUi->rbBounds, &QRadioButton::toggled, this, [this] { ApplyRangeChoice(); });
    connect(FUi->tbAlpha, &QSlider::valueChanged, this, [this](int P) { AlphaTrackChanged(P); });
    connect(FUi->edAlpha, &QLineEdit::textEdited, this, [this](const QString &T) { AlphaEdited(T); });
    connect(FUi->edAlpha, &QLineEdit::editingFinished, this, [this] { AlphaLeft(); });
    // eventFilter screens the keys typed into the alpha edit.
    FUi->edAlpha->installEventFilter(this);
    // Cursor up and down move round the four range edits.
    TFltEdit *const Ring[4] = {FUi->edXMin, FUi->edXMax, FUi->edYMin, FUi->edYMax};
    for (int k = 0; k < 4; ++k) {
        // (k + 3) % 4 is the previous edit with wrap-around: for k = 0, Next is edXMax and Prev is
        // edYMax.
        TFltEdit *Next = Ring[(k + 1) % 4], *Prev = Ring[(k + 3) % 4];
        connect(Ring[k], &TFltEdit::OnVirtKeyDown, this, [Next] { Next->setFocus(); });
        connect(Ring[k], &TFltEdit::OnVirtKeyUp, this, [Prev] { Prev->setFocus(); });
    }
    connect(FUi->Button_OK, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(FUi->Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    FUi->cbXAxis->setFocus();
}

TIsoOptionsForm::~TIsoOptionsForm() = default;

void TIsoOptionsForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // The stored values are item index + 1 (StoreResolutions). Values outside 1..4 fall back to
    // the second item for VTW and the fourth for SKN. They are read again at every show.
    const int Vtw = FPrefs.GetInteger("IsoCalc", "AutoResVTW", 2), Skn = FPrefs.GetInteger("IsoCalc", "AutoResSKN", 4);
    FUi->cbResVTW->setCurrentIndex(Vtw >= 1 && Vtw <= 4 ? Vtw - 1 : 1);
    FUi->cbResSKN->setCurrentIndex(Skn >= 1 && Skn <= 4 ? Skn - 1 : 3);
}

// Var counts from 1. The method returns false without both arrays or outside 1..FN, and then
// leaves Lo and Hi unset.
bool TIsoOptionsForm::BoundsOf(int Var, double &Lo, double &Hi) const
{
    if (!FLower || !FUpper || Var < 1 || Var > FN)
        return false;
    Lo = FLower[Var - 1];
    Hi = FUpper[Var - 1];
    return true;
}

void TIsoOptionsForm::AxisChanged()
{
    const int XVar = FUi->cbXAxis->currentIndex() + 1, YVar = FUi->cbYAxis->currentIndex() + 1;
    // Entries are indexed from 1. Every variable first becomes arOptimum, then the X variable
    // becomes arXAxis. If both combos pick the same variable, it keeps only the X role.
    for (int i = 1; i <= kIsoMaxVariables; ++i)
        FEdit.Entries[size_t(i)].Role = arOptimum;
    FEdit.Entries[size_t(XVar)].Role = arXAxis;
    if (YVar != XVar)
        FEdit.Entries[size_t(YVar)].Role = arYAxis;
    // Fills the read-only bound edits of one axis, or empties them when that variable has no
    // bounds.
    const auto Show = [this](int Var, QLineEdit *Lo, QLineEdit *Hi) {
        double L, H;
        if (BoundsOf(Var, L, H)) {
            Lo->setText(Text(FltToStr(L, 15)));
            Hi->setText(Text(FltToStr(H, 15)));
        } else {
            Lo->clear();
            Hi->clear();
        }
    };
    Show(XVar, FUi->edXLower, FUi->edXUpper);
    Show(YVar, FUi->edYLower, FUi->edYUpper);
    ApplyRangeChoice();
}

void TIsoOptionsForm::SwapAxes()
{
    const int X = FUi->cbXAxis->currentIndex();
    FUi->cbXAxis->setCurrentIndex(FUi->cbYAxis->currentIndex());
    FUi->cbYAxis->setCurrentIndex(X);
    AxisChanged();
}

void TIsoOptionsForm::ApplyRangeChoice()
{
    if (FSetting)
        return;
    const bool Bounds = FUi->rbBounds->isChecked();
    // Only the bounds choice overwrites the range edits. With the ranges choice, the edits keep
    // their values and become editable.
    if (Bounds) {
        double L, H;
        if (BoundsOf(FUi->cbXAxis->currentIndex() + 1, L, H)) {
            FUi->edXMin->SetValue(L);
            FUi->edXMax->SetValue(H);
        }
        if (BoundsOf(FUi->cbYAxis->currentIndex() + 1, L, H)) {
            FUi->edYMin->SetValue(L);
            FUi->edYMax->SetValue(H);
        }
    }
    for (TFltEdit *E : {FUi->edXMin, FUi->edXMax, FUi->edYMin, FUi->edYMax})
        E->setEnabled(!Bounds);
}

void TIsoOptionsForm::SetAlphaTrack(double Alpha)
{
    // FSetting is restored rather than cleared, so a caller that set it keeps it. While it is set,
    // AlphaTrackChanged ignores the slider move and does not replace Alpha with the slider's
    // coarser value.
    const bool Was = FSetting;
    FSetting = true;
    FUi->tbAlpha->setValue(TrackBarPosition(Alpha, 0, 100, kAlphaBase, kAlphaMin, kAlphaMax));
    FSetting = Was;
}

void TIsoOptionsForm::AlphaTrackChanged(int P)
{
    if (FSetting)
        return;
    // The slider position is converted back to a value, and the edit shows it with 3 digits.
    FEdit.Alpha = TrackBarValue(P, 0, 100, kAlphaBase, kAlphaMin, kAlphaMax);
    FUi->edAlpha->setText(Text(FltToStr(FEdit.Alpha, 3)));
}

void TIsoOptionsForm::AlphaEdited(const QString &T)
{
    double V;
    // While typing, only parsable values inside kAlphaMin..kAlphaMax are taken. Other text leaves
    // Alpha and the slider alone until the edit is left.
    if (StrToFlt(T.toStdString(), V) && V >= kAlphaMin && V <= kAlphaMax) {
        FEdit.Alpha = V;
        SetAlphaTrack(V);
    }
}

// On leaving the edit, unparsable text becomes 0.2 and other values are clamped: "7" becomes 5,
// "0.001" becomes 0.01.
void TIsoOptionsForm::AlphaLeft()
{
    double V;
    if (!StrToFlt(FUi->edAlpha->text().toStdString(), V))
        V = 0.2;
    V = std::clamp(V, kAlphaMin, kAlphaMax);
    FEdit.Alpha = V;
    FUi->edAlpha->setText(Text(FltToStr(V, 3)));
    SetAlphaTrack(V);
}

bool TIsoOptionsForm::event(QEvent *Event)
{
    // HandleHelpKey sees each event first, with this dialog's help topic. True means it consumed
    // the event.
    if (HandleHelpKey(this, Event, HelpContext)) return true;
    return QDialog::event(Event);
}

bool TIsoOptionsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FUi->edAlpha && Event->type() == QEvent::KeyPress) {
        auto *K = static_cast<QKeyEvent *>(Event);
        const QString T = K->text();
        if (T.size() != 1 || !T[0].isPrint())
            return false; // navigation and editing keys
        const QChar C = T[0];
        // A comma is turned into a decimal point and 'e' into 'E', inserted directly; the
        // resulting text is then handed to AlphaEdited.
        if (C == QLatin1Char(',') || C == QLatin1Char('e')) {
            FUi->edAlpha->insert(C == QLatin1Char(',') ? QStringLiteral(".") : QStringLiteral("E"));
            AlphaEdited(FUi->edAlpha->text());
            return true;
        }
        // Any other printable key is swallowed unless it is a digit, '+', '.' or 'E'. '-' is one
        // of those swallowed.
        return !(C.isDigit() || C == QLatin1Char('+') || C == QLatin1Char('.') || C == QLatin1Char('E'));
    }
    return QDialog::eventFilter(Watched, Event);
}

void TIsoOptionsForm::OkClicked()
{
    // AlphaLeft first, so a value still being typed is clamped and stored in FEdit.Alpha.
    AlphaLeft();
    double XMin = FUi->edXMin->Value(), XMax = FUi->edXMax->Value();
    double YMin = FUi->edYMin->Value(), YMax = FUi->edYMax->Value();
    // IsoOptionsCheck gets the four ranges by reference. Its values go back into the edits before
    // any error message, so the user sees them even when OK is refused.
    const std::string Error = IsoOptionsCheck(FUi->cbXAxis->currentIndex() + 1, FUi->cbYAxis->currentIndex() + 1, XMin,
                                              XMax, YMin, YMax);
    FUi->edXMin->SetValue(XMin);
    FUi->edXMax->SetValue(XMax);
    FUi->edYMin->SetValue(YMin);
    FUi->edYMax->SetValue(YMax);
    if (!Error.empty()) {
        ErrorMessage(Text(Error));
        return;
    }
    // Ranges and colour mode reach FEdit only on success. Alpha and the axis roles were already
    // written while editing.
    FEdit.XMin = XMin;
    FEdit.XMax = XMax;
    FEdit.YMin = YMin;
    FEdit.YMax = YMax;
    FEdit.ColourMode = FUi->cbGrey->isChecked() ? 1 : 0;
    accept();
}

void TIsoOptionsForm::StoreResolutions()
{
    // Written to the same keys that showEvent reads.
    FPrefs.SetInteger("IsoCalc", "AutoResVTW", FUi->cbResVTW->currentIndex() + 1);
    FPrefs.SetInteger("IsoCalc", "AutoResSKN", FUi->cbResSKN->currentIndex() + 1);
}

bool ShowIsoOptions(QWidget *Owner, int N, TIsoAxisConfig &Config, const double *Lower, const double *Upper,
                    TCustomXMLPreferences &Prefs, int &Changes)
{
    // Changes stays 0 on every false return.
    Changes = 0;
    if (N < 2 || N > kIsoMaxVariables)
        return false;
    TIsoOptionsForm Form(Owner, Config, N, Lower, Upper, Prefs);
    if (Form.exec() != QDialog::Accepted)
        return false;
    // Resolutions are stored only on OK. IsoOptionsApply then merges the edited copy into Config
    // for N variables and returns the change bits.
    Form.StoreResolutions();
    Changes = IsoOptionsApply(Config, Form.Edited(), N);
    return true;
}
