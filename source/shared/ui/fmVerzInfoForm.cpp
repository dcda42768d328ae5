/*
 * Builds the system-information dialog in code: one tab for folders and one for file types, each
 * made of group boxes holding read-only line edits. The constructor lays out the widgets, connects
 * the two action buttons, then calls FormCreate. FormCreate reads the registered programs into
 * FSknProgram, FVtwProgram and FTsuProgram and fills both tabs. Folder texts are read from the
 * preferences under "Directories". Each action button changes registration or preferences and then
 * refreshes only the fields it affects.
 */
#include "shared/ui/fmVerzInfoForm.h"

#include "shared/ui/FileTypeRegistration.h"
#include "shared/SknPreferences.h"
#include "shared/Tools1.h"
#include "shared/ui/Tools1Ui.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Read-only edits take the button colour as their base, so they look different from editable
// fields. The object name lets tests find each edit.
QLineEdit *ReadOnlyEdit(const QString &Name)
{
    auto *E = new QLineEdit;
    E->setObjectName(Name);
    E->setReadOnly(true);
    QPalette P = E->palette();
    P.setColor(QPalette::Base, P.color(QPalette::Button));
    E->setPalette(P);
    return E;
}

// Each pair becomes one form row of label text and edit. The group box owns the layout, and the
// edits are reparented into it when added.
QGroupBox *Group(const QString &Title, const QList<QPair<QString, QLineEdit *>> &Rows)
{
    auto *G = new QGroupBox(Title);
    auto *L = new QFormLayout(G);
    L->setLabelAlignment(Qt::AlignLeft);
    for (const auto &R : Rows)
        L->addRow(R.first, R.second);
    return G;
}

// An empty preference value is shown as the given placeholder instead of a blank field.
QString OrText(const std::string &Value, const char *Empty)
{
    return Value.empty() ? QString::fromUtf8(Empty) : QString::fromStdString(Value);
}

} // namespace

TVerzInfoForm::TVerzInfoForm(TSKNPreferences &Prefs, QWidget *Parent) : QDialog(Parent), FPrefs(Prefs)
{
    setWindowTitle(QStringLiteral("Systeminformationen"));
    edAppPath = ReadOnlyEdit(QStringLiteral("edAppPath"));
    edSknDir = ReadOnlyEdit(QStringLiteral("edSknDir"));
    edVtwDir = ReadOnlyEdit(QStringLiteral("edVtwDir"));
    edTsuDir = ReadOnlyEdit(QStringLiteral("edTsuDir"));
    edSknProgram = ReadOnlyEdit(QStringLiteral("edSknProgram"));
    edVtwProgram = ReadOnlyEdit(QStringLiteral("edVtwProgram"));
    edTsuProgram = ReadOnlyEdit(QStringLiteral("edTsuProgram"));
    // Auto-default is off for both action buttons, so only btnOK, the dialog's default, reacts to
    // Return.
    btnSetDefaultDirs = new QPushButton(QStringLiteral("Auf Beispieldatenverzeichnis setzen"));
    btnSetDefaultDirs->setObjectName(QStringLiteral("btnSetDefaultDirs"));
    btnSetDefaultDirs->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Dateitypen Registrieren"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto *Dirs = new QWidget;
    auto *DirsLayout = new QVBoxLayout(Dirs);
    DirsLayout->addWidget(Group(QStringLiteral("Anwendungsverzeichnis"), {{QStringLiteral("Pfad:"), edAppPath}}));
    DirsLayout->addWidget(Group(QStringLiteral("Benutzerverzeichnisse"), {{QStringLiteral("SKN-Daten:"), edSknDir},
                                                                          {QStringLiteral("VTW-Daten:"), edVtwDir},
                                                                          {QStringLiteral("TSU-Daten:"), edTsuDir}}));
    DirsLayout->addWidget(btnSetDefaultDirs);
    DirsLayout->addStretch();

    auto *Types = new QWidget;
    auto *TypesLayout = new QVBoxLayout(Types);
    TypesLayout->addWidget(Group(QStringLiteral("Selkan Projektdateien"), {{QStringLiteral("Öffnen mit:"), edSknProgram}}));
    TypesLayout->addWidget(Group(QStringLiteral("VORTAN Projektdateien"), {{QStringLiteral("Öffnen mit:"), edVtwProgram}}));
    TypesLayout->addWidget(Group(QStringLiteral("ISOFlächen"), {{QStringLiteral("Öffnen mit:"), edTsuProgram}}));
    TypesLayout->addWidget(Button2);
    TypesLayout->addStretch();

    auto *Pages = new QTabWidget;
    Pages->setDocumentMode(true);
    Pages->addTab(Dirs, QStringLiteral("Verzeichnisse"));
    Pages->addTab(Types, QStringLiteral("Dateierweiterungen"));

    // The bottom strip is placed by hand, not by a layout. It has a fixed height of 41 with OK at
    // fixed coordinates, in step with the dialog's fixed 338 x 294 size.
    auto *Bottom = new QWidget;
    Bottom->setFixedHeight(41);
    btnOK = new QPushButton(QStringLiteral("OK"), Bottom);
    btnOK->setGeometry(136, 8, 80, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    Main->addWidget(Pages);
    Main->addWidget(Bottom);
    setFixedSize(338, 294);

    connect(Button2, &QPushButton::clicked, this, &TVerzInfoForm::Button2Click);
    connect(btnSetDefaultDirs, &QPushButton::clicked, this, &TVerzInfoForm::btnSetDefaultDirsClick);
    // Called last, because it writes into edits that must already exist.
    FormCreate();
}

void TVerzInfoForm::FormCreate()
{
    ReadRegisteredPrograms();
    ShowFolders();
    ShowPrograms();
    // Per-user registration needs no administrator: the button is always there.
    Button2->setEnabled(true);
}

void TVerzInfoForm::ReadRegisteredPrograms()
{
    FSknProgram = GetSknFileProgram();
    FVtwProgram = GetVtwFileProgram();
    FTsuProgram = GetTsuFileProgram();
}

void TVerzInfoForm::ShowFolders()
{
    // The three user folders are shown in full; only the application path is passed through
    // ShortenText with a limit of 120.
    edSknDir->setText(OrText(FPrefs.GetText("Directories", "SknUserDirectory"), "(nicht bekannt)"));
    edVtwDir->setText(OrText(FPrefs.GetText("Directories", "VtwUserDirectory"), "(nicht bekannt)"));
    edTsuDir->setText(OrText(FPrefs.GetText("Directories", "TsuUserDirectory"), "(nicht bekannt)"));
    edAppPath->setText(OrText(ShortenText(FPrefs.GetText("Directories", "AppPath"), 120), "(nicht bekannt)"));
}

void TVerzInfoForm::ShowPrograms()
{
    const auto Show = [](QLineEdit *E, const QString &P) {
        E->setText(P.isEmpty() ? QStringLiteral("(nicht registriert)") : P);
    };
    Show(edSknProgram, FSknProgram);
    Show(edVtwProgram, FVtwProgram);
    Show(edTsuProgram, FTsuProgram);
}

// After every attempt, successful or not, the registered programs are read again. The fields then
// show what the system now reports, not what was asked for.
void TVerzInfoForm::Button2Click()
{
    // The application path from the preferences is converted from UTF-8. A false result shows the
    // error, but the refresh below still runs.
    if (!RegisterFileTypes(QString::fromStdString(FPrefs.GetText("Directories", "AppPath"))))
        ErrorMessage(QStringLiteral("Die Dateitypen konnten nicht registriert werden."));
    ReadRegisteredPrograms();
    ShowPrograms();
}

void TVerzInfoForm::btnSetDefaultDirsClick()
{
    // Each user folder is overwritten with the matching data folder from the same section. Only
    // the folder tab is refreshed afterwards.
    FPrefs.SetText("Directories", "SknUserDirectory", FPrefs.GetText("Directories", "SknDataDirectory"));
    FPrefs.SetText("Directories", "VtwUserDirectory", FPrefs.GetText("Directories", "VtwDataDirectory"));
    FPrefs.SetText("Directories", "TsuUserDirectory", FPrefs.GetText("Directories", "TsuDataDirectory"));
    ShowFolders();
}

// The dialog lives on the stack and is destroyed when exec returns. It keeps a reference to Prefs,
// so Prefs must outlive the call.
void ShowVerzInfoForm(TSKNPreferences &Prefs, QWidget *Owner)
{
    TVerzInfoForm Form(Prefs, Owner);
    Form.exec();
}
