/*
 * The program's main window: it turns the shared action table into QActions and runs each one by
 * name through the FHandlers map, and most handlers act on the active document form only if there
 * is one. Which document is active comes from the MDI control's notices and the area's activation
 * signal; the window subscribes to that document's change notices and refreshes the three status
 * panels and the enabled actions when they arrive. Opening checks files already open or loading,
 * then DokumentAufnehmen either frees the new form or lists and shows it. Closing asks every
 * document first, then closes the windows and saves the settings, and FClosing stops updates from
 * then on.
 */
#include "selkan/fmSelkanMainForm.h"

#include "selkan/Form_310.h"
#include "selkan/SchemaAnbindung.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/SknExcelExportCmd.h"
#include "selkan/SelkanHilfe.h"
#include "selkan/SelkanSymbole.h"
#include "selkan/fmAnalyseOptionForm.h"
#include "selkan/fmDruckerEinstellenForm.h"
#include "selkan/fmPrjCloseForm.h"
#include "shared/ui/fmProgInfoForm.h"
#include "selkan/fmRegFileTypesForm.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmWelcomeForm.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/schema/fmFueGroessen.h"
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/Tools1.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/ui/FileTypeRegistration.h"
#include "shared/ui/MdiUnit3.h"
#include "shared/ui/RecentFiles.h"
#include "shared/ui/ProgrammSymbole.h"
#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"
#include "shared/ui/fmVerzInfoForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {
// An empty name counts as missing before QFileInfo is asked, so the callers fall back to their
// second remembered folder.
bool FolderExists(const QString &D) { return !D.isEmpty() && QFileInfo(D).isDir(); }

// The window just opened (the document or its schematic) takes the keyboard, and the frame asks
// to be the active window again: after the analysis window has come and gone the frame may hold
// the focus on the screen while Qt knows of no active window, and no shortcut would work.
void NeuesFensterFokussieren(QMainWindow &Main, QMdiArea &Area)
{
    // Nothing is focused while the frame is hidden or a modal dialog is open, so that dialog keeps
    // the keyboard.
    if (!Main.isVisible() || QApplication::activeModalWidget()) return;
    if (QMdiSubWindow *W = Area.currentSubWindow()) {
        // A subwindow without a content widget takes the focus itself, and the content's last
        // focused child wins over both, so the keyboard goes back to where it was inside that
        // window.
        QWidget *Ziel = W->widget() ? W->widget() : W;
        if (QWidget *F = Ziel->focusWidget()) Ziel = F;
        Ziel->setFocus(Qt::OtherFocusReason);
    }
    Main.activateWindow();
}
} // namespace

// The order of steps matters: CreateActions must run before the menus, the toolbars and the Update
// calls, which fetch actions by name and use them without a null check, and FRecentFiles must
// exist before CreateMenus hands it its submenu.
TSelkanMainForm::TSelkanMainForm(TSKNPreferences &Prefs, TSelkanGlobals &Globals, QWidget *Parent)
    : QMainWindow(Parent), FPrefs(Prefs), FGlobals(Globals)
{
    FMdi = std::make_unique<TMdiControl>(this, nullptr);
    FMdi->OnActiveDocChanged = [this](TMdiWindow *) { ActiveDocChanged(); };
    // Set before OptionenLaden runs further down, so it is the value in force unless the loaded
    // options change it.
    FGlobals.GlobalFehlerkrit = FKR_Gauss;

    setWindowTitle(QStringLiteral("SELKAN"));
    setObjectName(QStringLiteral("SelkanMainForm"));
    setMinimumSize(640, 480);
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(FMdiArea);
    // Every activation in the area goes to SubWindowActivated, which also maps a schematic window
    // to its document.
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *W) { SubWindowActivated(W); });

    FPrjCloseForm = new TPrjCloseForm(this);
    FRecentFiles = new TRecentFiles(this);
    // Asks the list for ten entries.
    FRecentFiles->SetNumFiles(10);
    connect(FRecentFiles, &TRecentFiles::OnFileClick, this,
            [this](TRecentFiles *, const QString &F) { RecentFilesFileClick(F); });

    FDocuments.SetOnChange([this](TSelkanDocuments &) {
        // A debug view of the list would go here; nothing to show while closing.
    });

    CreateActions();
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();

    // Single shot, 200 ms: the command-line files in FCommandLine are opened from the event loop
    // after the constructor has returned, so they must be stored before the timer fires.
    FStartTimer = new QTimer(this);
    FStartTimer->setSingleShot(true);
    FStartTimer->setInterval(200);
    connect(FStartTimer, &QTimer::timeout, this, &TSelkanMainForm::StartDelayTick);
    FStartTimer->start();

    FRecentFiles->Assign(FPrefs.LoadRecentSknFiles());
    // OptionenLaden's result is the welcome flag, which the aToggleWelcome check follows.
    FBegruessung = OptionenLaden(FPrefs, FGlobals);
    // 3 sets both bits: 1 the arrange actions, 2 the welcome check.
    UpdateWindowActions(3);
    UpdateFehlerkritActions();
    UpdateStatusTexts();
    UpdateActions();
}

TSelkanMainForm::~TSelkanMainForm()
{
    // FClosing is set first: ActiveDocChanged, DokumentGemeldet, DocFormGone and UpdateStatusTexts
    // check it and skip their updates while the windows go.
    FClosing = true;
    // The subscription to the active document is dropped before any document window is deleted.
    AktivesDokumentFolgen(nullptr);
    FMdi->ClearEvents();
    // The document windows leave the tree while it still exists.
    const auto list = FMdiArea->subWindowList();
    for (QMdiSubWindow *w : list) delete w;
}

QAction *TSelkanMainForm::Action(const QString &Name) const
{
    // Unknown names give null, and most callers in this file use the result at once, so every name
    // used here must be in SknActions.
    const auto i = FActions.find(Name);
    return i == FActions.end() ? nullptr : i->second;
}

void TSelkanMainForm::Run(const char *Name)
{
    // A name with no handler does nothing.
    const auto i = FHandlers.find(Name);
    if (i == FHandlers.end()) return;
    // Any exception from a handler ends as an error message, so a failing command never leaves
    // through the Qt event loop.
    try {
        i->second();
    } catch (const std::exception &e) {
        ErrorMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        ErrorMessage(QStringLiteral("Unbekannter Fehler."));
    }
}

void TSelkanMainForm::CreateActions()
{
    QStyle *st = style();
    // Only the actions named here get a standard icon; aShowShema and aStartVortan get their own
    // below, and the rest have none.
    const std::map<std::string, QStyle::StandardPixmap> icons = {
        {"aFileNew", QStyle::SP_FileIcon},
        {"aFileOpen", QStyle::SP_DialogOpenButton},
        {"aFileSave", QStyle::SP_DialogSaveButton},
        {"aInputDimensions", QStyle::SP_FileDialogDetailedView},
        {"aInputKinetostatic", QStyle::SP_ArrowRight},
        {"aShowMPolFolge", QStyle::SP_FileDialogContentsView},
        {"aOptiStart", QStyle::SP_MediaPlay},
        {"aAbout", QStyle::SP_MessageBoxInformation},
        {"aStartTSU", QStyle::SP_DirIcon},
    };
    for (const TSknActionInfo &i : SknActions()) {
        auto *a = new QAction(QString::fromUtf8(i.Caption), this);
        a->setObjectName(QString::fromLatin1(i.Name));
        const QString hint = QString::fromUtf8(i.Hint);
        a->setStatusTip(hint);
        // Without a hint the tooltip is the caption without "...", e.g. "Drucken..." shows
        // "Drucken".
        a->setToolTip(hint.isEmpty() ? QString::fromUtf8(i.Caption).remove(QStringLiteral("...")) : hint);
        // An empty shortcut string has a NUL first character and sets nothing.
        if (*i.Shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(i.Shortcut)));
        if (const auto ic = icons.find(i.Name); ic != icons.end()) a->setIcon(WerkzeugSymbol(st->standardIcon(ic->second)));
        const std::string name = i.Name;
        // The lambda holds its own std::string copy of the name and looks the handler up only when
        // triggered.
        connect(a, &QAction::triggered, this, [this, name] { Run(name.c_str()); });
        // Keyed by the table's name, the same key Action() and the menu lists use.
        FActions[a->objectName()] = a;
    }
    Action("aShowShema")->setIcon(GetriebeschemaSymbol());
    Action("aStartVortan")->setIcon(WerkzeugSymbol(ProgrammSymbol(QStringLiteral("VORTANW"))));
    Action("aToggleWelcome")->setCheckable(true);
    Action("aOptiGauss")->setCheckable(true);
    Action("aOptiTscheby")->setCheckable(true);
    // ApplicationShortcut makes the help key work while a document's own window has the focus.
    Action("aShowHelpContent")->setShortcutContext(Qt::ApplicationShortcut);

    // doc reads FActDocForm when the action fires, not when the handler is built; with no active
    // form the handler does nothing.
    auto doc = [this](auto F) {
        return [this, F] {
            if (TSknDocForm *d = FActDocForm) F(*d);
        };
    };
    auto &h = FHandlers;
    h["aFileNew"] = [this] { NewDocument(); };
    h["aFileOpen"] = [this] { FileOpen(); };
    h["aFileSave"] = doc([](TSknDocForm &d) { d.Save(); });
    h["aFileSaveAs"] = doc([](TSknDocForm &d) { d.SaveAs(); });
    // Closed after the action has returned: the save question comes from the event loop.
    h["aFileClose"] = doc([](TSknDocForm &d) { QMetaObject::invokeMethod(&d, "close", Qt::QueuedConnection); });
    h["aFileInfo"] = doc([](TSknDocForm &d) { d.EditFileInfo(); });
    h["aExport"] = [this] { Export(); };
    h["aPrint"] = doc([](TSknDocForm &d) { d.Print(); });
    h["aPrintOptions"] = [this] {
        bool ok = false;
        // The ok result of the dialog is not used.
        ShowDruckerEinstellenDialog(this, ok, FGlobals.PrintMargins);
    };
    h["aClose"] = [this] { close(); };
    h["aInputStructure"] = doc([](TSknDocForm &d) { d.EditGetriebe(1); });
    h["aInputDrive"] = doc([](TSknDocForm &d) { d.EditGetriebe(2); });
    h["aInputDimensions"] = doc([](TSknDocForm &d) { d.EditGetriebe(3); });
    h["aSelectActiveDGB"] = doc([](TSknDocForm &d) { d.SelectAktDGB(); });
    h["aInputKinetostatic"] = doc([](TSknDocForm &d) { d.EditKinetostatik(); });
    h["aAnalyse"] = doc([](TSknDocForm &d) { d.Analyse(); });
    h["aAnalyseOptions"] = [this] {
        bool ok = false;
        ShowAnalyseOptionenDialog(this, FGlobals, ok);
    };
    h["aShowDriveData1"] = doc([](TSknDocForm &d) { d.ShowAntriebsdaten(1); });
    h["aShowDriveData2"] = doc([](TSknDocForm &d) { d.ShowAntriebsdaten(2); });
    h["aShowDriveForceTable"] = doc([](TSknDocForm &d) { d.ShowAntriebsdaten(3); });
    h["aShowDriveForceDiagram"] = doc([](TSknDocForm &d) { d.ShowAntriebsdaten(4); });
    h["aShowUeGroessenTable"] = doc([](TSknDocForm &d) { d.ShowUeGroessen(1); });
    h["aShowUeGroessenDiagram"] = doc([](TSknDocForm &d) { d.ShowUeGroessen(2); });
    h["aShowFGroessen"] = doc([](TSknDocForm &d) { d.ShowFGroessen(); });
    h["aShowFueGroessenDiagram"] = doc([this](TSknDocForm &d) {
        // The diagram opens only for an analysed document, as a modal dialog with the document
        // form as parent.
        if (!d.IsAnalysed()) return;
        TFueGroessenDiagramForm f(&d, d.Daten(), FPrefs);
        f.exec();
    });
    h["aShowShema"] = doc([](TSknDocForm &d) { d.ShowSchema(); });
    h["aShowMPolCoords"] = doc([](TSknDocForm &d) { d.ShowPolKoordinaten(); });
    h["aShowMPolFolge"] = doc([](TSknDocForm &d) { d.ShowPolFolge(); });
    h["aExportPole"] = doc([](TSknDocForm &d) { d.ExportPole(); });
    h["aImportPole"] = doc([](TSknDocForm &d) { d.ImportPole(); });
    // EditOptAufgabe takes 0 to make a new task, -1 to delete it and 1 to 5 for the edit pages set
    // up in the loop below.
    h["aOptiNew"] = doc([](TSknDocForm &d) { d.EditOptAufgabe(0); });
    h["aOptiDelete"] = doc([](TSknDocForm &d) { d.EditOptAufgabe(-1); });
    h["aOptiShowIst"] = doc([](TSknDocForm &d) { d.ShowIstWerte(); });
    h["aOptiRefreshSoll"] = doc([](TSknDocForm &d) { d.RefreshSollWerte(); });
    h["aOptiGauss"] = [this] { SetFehlerkrit(FKR_Gauss); };
    h["aOptiTscheby"] = [this] { SetFehlerkrit(FKR_Tschebyschev); };
    h["aOptiStart"] = [this] { OptiStart(); };
    for (int p = 1; p <= 5; ++p) {
        // Index 0 is an empty placeholder so p maps straight to its name: p = 3 binds
        // "aOptiEditVarVektor" to EditOptAufgabe(3).
        static const char *names[] = {"", "aOptiEditSynthese", "aOptiEditFoKat", "aOptiEditVarVektor",
                                      "aOptiEditSchranken", "aOptiEditUeWinkel"};
        h[names[p]] = doc([p](TSknDocForm &d) { d.EditOptAufgabe(p); });
    }
    h["aShowWelcome"] = [this] { ShowWelcome(); };
    h["aToggleWelcome"] = [this] { SetBegruessung(!FBegruessung); };
    h["aAbout"] = [this] { ShowAbout(); };
    // The empty name starts it without a file.
    h["aStartVortan"] = [] { StartVortan(QString()); };
    h["aStartTSU"] = [this] { StartTsu(); };
    h["aShowDirInfo"] = [this] { ShowVerzInfoForm(FPrefs, this); };
    h["aWindowMax"] = [this] { FitFormToWorkArea(this); };
    h["aWindowArrange"] = [this] { RestoreAllMdiChildren(FMdiArea); };
    h["aWindowArrangeSymbols"] = [this] { MinimizeAllMdiChildren(FMdiArea); };
    h["aShowHelpContent"] = [] { HilfeZeigen(HilfeThemen); };
    h["actShowNutzerInformationen"] = [this] { ShowNutzerInformationen(); };
    h["aShowHomepage"] = [this] { ShowHomepage(); };
}

void TSelkanMainForm::CreateMenus()
{
    QMenuBar *mb = menuBar();
    // A "-" entry becomes a separator; every other name is looked up with Action.
    auto add = [this](QMenu *m, std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (*n == '-')
                m->addSeparator();
            else
                m->addAction(Action(QString::fromLatin1(n)));
        }
    };
    QMenu *datei = mb->addMenu(QStringLiteral("Datei"));
    add(datei, {"aFileNew", "aFileOpen"});
    FRecentMenu = datei->addMenu(QStringLiteral("Neu öffnen"));
    // FRecentFiles fills this submenu itself.
    FRecentFiles->SetMenuItem(FRecentMenu);
    add(datei, {"-", "aFileSave", "aFileSaveAs", "aFileClose", "-", "aFileInfo", "aExport", "aPrint", "aPrintOptions",
                "-", "aClose"});
    add(mb->addMenu(QStringLiteral("Eingabe")), {"aInputStructure", "aInputDrive", "aInputDimensions", "aSelectActiveDGB",
                                                 "aInputKinetostatic", "-", "aAnalyse", "aAnalyseOptions"});
    QMenu *aus = mb->addMenu(QStringLiteral("Ausgabe"));
    add(aus->addMenu(QStringLiteral("Antriebsgrößen")), {"aShowDriveData1", "aShowDriveData2"});
    add(aus->addMenu(QStringLiteral("Antriebskraft")), {"aShowDriveForceTable", "aShowDriveForceDiagram"});
    add(aus->addMenu(QStringLiteral("Übertragungsgrößen")), {"aShowUeGroessenTable", "aShowUeGroessenDiagram"});
    add(aus->addMenu(QStringLiteral("Führungsgrössen")), {"aShowFGroessen", "aShowFueGroessenDiagram"});
    add(aus, {"-", "aShowShema"});
    add(mb->addMenu(QStringLiteral("Momentanpole")), {"aShowMPolCoords", "aShowMPolFolge", "-", "aExportPole", "aImportPole"});
    QMenu *opt = mb->addMenu(QStringLiteral("Optimierung"));
    add(opt, {"aOptiNew"});
    add(opt->addMenu(QStringLiteral("Bearbeiten")),
        {"aOptiEditSynthese", "aOptiEditFoKat", "aOptiEditVarVektor", "aOptiEditSchranken", "aOptiEditUeWinkel"});
    add(opt, {"aOptiDelete", "aOptiShowIst", "aOptiRefreshSoll", "-", "aOptiGauss", "aOptiTscheby", "-", "aOptiStart"});
    add(mb->addMenu(QStringLiteral("Fenster")), {"aShowWelcome", "aToggleWelcome", "aAbout", "-", "aStartVortan", "aStartTSU",
                                                 "aShowDirInfo", "-", "aWindowMax", "aWindowArrange", "aWindowArrangeSymbols"});
    add(mb->addMenu(QStringLiteral("Hilfe")),
        {"aShowHelpContent", "-", "actShowNutzerInformationen", "aShowHomepage", "-", "aAbout"});
    // findChildren also reaches the submenus, so all menus hide tooltips.
    for (QMenu *m : mb->findChildren<QMenu *>()) m->setToolTipsVisible(false);
}

void TSelkanMainForm::CreateToolBars()
{
    FToolBar1 = addToolBar(QStringLiteral("Werkzeuge"));
    FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar1->setIconSize(QSize(32, 32));
    for (const char *n : {"aFileNew", "aFileOpen", "aFileSave", "aShowShema", "aInputDimensions", "aInputKinetostatic",
                          "aShowMPolFolge", "aOptiStart", "aAbout"})
        FToolBar1->addAction(Action(QString::fromLatin1(n)));
    FToolBar2 = addToolBar(QStringLiteral("Programme"));
    FToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    FToolBar2->setIconSize(QSize(32, 32));
    // RightToLeft lays the program buttons out from the right end of their bar.
    FToolBar2->setLayoutDirection(Qt::RightToLeft);
    for (const char *n : {"aStartVortan", "aStartTSU"}) FToolBar2->addAction(Action(QString::fromLatin1(n)));
    for (QToolBar *t : {FToolBar1, FToolBar2}) t->setMovable(false);
}

void TSelkanMainForm::CreateStatusBar()
{
    // Panel 0 holds the project text at a fixed 200 pixels, panel 1 the file name or a hint and
    // takes the spare width, panel 2 the analysis state at a fixed 100.
    for (size_t i = 0; i < 3; ++i) {
        FPanel[i] = new QLabel(this);
        FPanel[i]->setFrameShape(QFrame::Panel);
        FPanel[i]->setFrameShadow(QFrame::Sunken);
        FPanel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    }
    FPanel[0]->setFixedWidth(200);
    FPanel[2]->setFixedWidth(100);
    FPanel[1]->setMinimumWidth(100);
    statusBar()->addWidget(FPanel[0]);
    statusBar()->addWidget(FPanel[1], 1);
    statusBar()->addWidget(FPanel[2]);
    statusBar()->setSizeGripEnabled(true);
}

// Hints replace only panel 1; an empty hint puts its text back.
bool TSelkanMainForm::event(QEvent *E)
{
    // QMainWindow would show a status tip as a status-bar message over the panels; taking the
    // event here keeps the panels and routes the tip into panel 1.
    if (E->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent *>(E)->tip());
        return true;
    }
    return QMainWindow::event(E);
}

void TSelkanMainForm::ApplicationHint(const QString &Hint)
{
    // FStatus decides what panel 1 shows: the hint, or the stored file-name text once the hint is
    // empty.
    FStatus.Hint(Hint.toStdString());
    FPanel[1]->setText(QString::fromStdString(FStatus.Panel[1]));
}

void TSelkanMainForm::UpdateStatusTexts()
{
    if (FClosing) return;
    TSknDocForm *d = FActDocForm;
    FPanel[0]->setText(d ? d->GetProjectText() : QString());
    // Before the first layout the panel's width is 0, so 300 pixels is used for the name
    // shortening.
    const int w = FPanel[1]->width() > 0 ? FPanel[1]->width() : 300;
    // The text is built from whether a document exists, its file name, its modified state, the
    // panel width and FProjectCounter.
    FStatus.SetFileNameText(FileNameText(d != nullptr, d ? d->Daten().DateiName : std::string(), d && d->IsModified(), w,
                                         FProjectCounter));
    FPanel[1]->setText(QString::fromStdString(FStatus.Panel[1]));
    FPanel[2]->setText(d && d->IsAnalysed() ? QStringLiteral("analysiert") : QString());
    // Keeps the list's current entry the same as the document shown in the panels.
    if (d) FDocuments.SetCurrent(&d->Dokument());
}

void TSelkanMainForm::UpdateActions()
{
    // With no active document every flag is clear, so each action that depends on a flag is
    // disabled.
    const TActionFlags f = FActDocForm ? FActDocForm->GetActionFlags() : TActionFlags{};
    // Actions without a flag keep their own state (the arrange actions follow the children).
    for (const TSknActionInfo &i : SknActions())
        if (QAction *a = Action(QString::fromLatin1(i.Name)); a && i.Flag >= 0) a->setEnabled(SknActionEnabled(i, f));
}

void TSelkanMainForm::UpdateWindowActions(int Flags)
{
    // Bit 1 updates the arrange actions, bit 2 the welcome check; both may be given.
    if (Flags & 1) {
        // The tree counts a closing window out at once; the area only when it is freed.
        const bool any = FMdi->ChildCount() > 0;
        Action("aWindowArrange")->setEnabled(any);
        Action("aWindowArrangeSymbols")->setEnabled(any);
    }
    if (Flags & 2) Action("aToggleWelcome")->setChecked(FBegruessung);
}

void TSelkanMainForm::UpdateFehlerkritActions()
{
    const TFehlerkrit k = FGlobals.GlobalFehlerkrit;
    Action("aOptiGauss")->setChecked(k == FKR_Gauss);
    Action("aOptiTscheby")->setChecked(k == FKR_Tschebyschev);
}

void TSelkanMainForm::SetBegruessung(bool B)
{
    FBegruessung = B;
    UpdateWindowActions(2);
}

TFehlerkrit TSelkanMainForm::Fehlerkrit() const { return FGlobals.GlobalFehlerkrit; }

void TSelkanMainForm::SetFehlerkrit(TFehlerkrit F)
{
    FGlobals.GlobalFehlerkrit = F;
    UpdateFehlerkritActions();
}

void TSelkanMainForm::SetActDocForm(TSknDocForm *F)
{
    // A null form clears both the active form and the subscription.
    FActDocForm = F;
    AktivesDokumentFolgen(F ? &F->Dokument() : nullptr);
    FDocuments.SetCurrent(F ? &F->Dokument() : nullptr);
}

void TSelkanMainForm::AktivesDokumentFolgen(TSknDokument *Dok)
{
    // The same document again keeps its subscription, so notices are not doubled.
    if (Dok == FAktivesDokument) return;
    // The old subscription is cancelled before the new one is made; FAktivAbo is 0 whenever no
    // document is followed.
    if (FAktivesDokument) FAktivesDokument->Abbestellen(FAktivAbo);
    FAktivesDokument = Dok;
    FAktivAbo = Dok ? Dok->Abonnieren([this](TSknDokument &, TDokAenderung A) { DokumentGemeldet(A); }) : 0;
}

void TSelkanMainForm::DokumentGemeldet(TDokAenderung A)
{
    switch (A) {
    // The document reports its end: the subscription is dropped here so it is not cancelled again
    // later.
    case TDokAenderung::Schluss:
        AktivesDokumentFolgen(nullptr);
        return;
    case TDokAenderung::Zustand:
        // The panels and actions follow the flags of the record: they change with the notices
        // after a run, not while it goes on.
        return;
    case TDokAenderung::Analyse:
    case TDokAenderung::Inhalt:
    case TDokAenderung::Name:
    case TDokAenderung::Bearbeitet:
    case TDokAenderung::Vermerkt:
        // During shutdown the notices change nothing on screen.
        if (FClosing) return;
        UpdateStatusTexts();
        UpdateActions();
        return;
    }
}

void TSelkanMainForm::ActiveDocChanged()
{
    if (FClosing) return;
    // The control's active form is taken as a TSknDocForm; null is passed on and clears the active
    // document.
    SetActDocForm(static_cast<TSknDocForm *>(FMdi->GetActiveDocForm()));
    UpdateStatusTexts();
    UpdateActions();
    // The schematic in front is the active document's.
    if (TSknDocForm *d = FActDocForm) SchemaNachVorn(d->Dokument());
}

void TSelkanMainForm::SubWindowActivated(QWidget *W)
{
    // No active child while another window (a dialog) is active: the tree keeps its state.
    auto *m = dynamic_cast<TMdiWindow *>(W);
    // A schematic window stands for its document.
    if (!m) m = DocFormOf(SchemaDokument(W));
    // A null window, or one that is neither a document form nor the schematic of a listed
    // document, leaves everything as it was.
    if (!m || !m->MdiControl()) return;
    m->MdiControl()->ActivateInParents();
    // A schematic's activation makes its document the list's current one.
    if (auto *d = dynamic_cast<TSknDocForm *>(m)) FDocuments.SetCurrent(&d->Dokument());
}

TSknDocForm *TSelkanMainForm::DocFormOf(const TSknDokument *Dokument) const
{
    // A null document gives null without going through the list.
    if (!Dokument) return nullptr;
    // Linear search over the area's subwindows; a document whose form is not among them gives
    // null.
    const auto list = FMdiArea->subWindowList();
    for (QMdiSubWindow *w : list)
        if (auto *d = qobject_cast<TSknDocForm *>(w); d && &d->Dokument() == Dokument) return d;
    return nullptr;
}

void TSelkanMainForm::AddRecentFile(const QString &FileName) { FRecentFiles->AddFile(FileName); }

void TSelkanMainForm::RemoveRecentFile(const QString &FileName)
{
    FRecentFiles->RemoveFile(FileName);
    // The menu is rebuilt at once so the missing file leaves the submenu.
    FRecentFiles->RebuildMenu();
}

TSchliessAntwort TSelkanMainForm::CloseQuestion(const QString &Caption) { return FPrjCloseForm->Execute(Caption); }

void TSelkanMainForm::SetDocBefehle(std::shared_ptr<ISknDocBefehle> Befehle)
{
    // A null argument is replaced by a default ISknDocBefehle, so OptiStart can always call
    // through FDocBefehle.
    FDocBefehle = Befehle ? std::move(Befehle) : std::make_shared<ISknDocBefehle>();
}

void TSelkanMainForm::DocFormGone(TSknDocForm *DocForm)
{
    // The subscription goes even during shutdown, before the document it points at is gone.
    if (FAktivesDokument == &DocForm->Dokument()) AktivesDokumentFolgen(nullptr);
    if (FClosing) return;
    FDocuments.Remove(&DocForm->Dokument());
    // The active form is cleared before the updates below read it.
    if (FActDocForm == DocForm) FActDocForm = nullptr;
    UpdateWindowActions(1);
    UpdateStatusTexts();
    UpdateActions();
}

// A new window that was refused or failed to load: freed, nothing listed. Accepted: shown,
// listed and current.
bool TSelkanMainForm::DokumentAufnehmen(TSknDocForm *D, bool Ok)
{
    if (!Ok) {
        delete D;
        // The refused window was never shown, so the area's current window did not change and
        // tells nobody: it is the active document again.
        SubWindowActivated(FMdiArea->currentSubWindow());
        UpdateStatusTexts();
        UpdateActions();
        return false;
    }
    // Added, shown and activated before it is listed, then made current; UpdateWindowActions(1)
    // enables the arrange actions for the new window.
    FMdiArea->addSubWindow(D);
    D->show();
    FMdiArea->setActiveSubWindow(D);
    FDocuments.Add(&D->Dokument());
    FDocuments.SetCurrent(&D->Dokument());
    UpdateWindowActions(1);
    return true;
}

bool TSelkanMainForm::NewDocument()
{
    auto *d = new TSknDocForm(this);
    bool ok = false;
    try {
        // An exception counts as a refused input: the message is shown and DokumentAufnehmen frees
        // the form.
        d->InputNewDocument(ok);
    } catch (const std::exception &e) {
        ErrorMessage(QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!DokumentAufnehmen(d, ok)) return false;
    // A new document opens with its schematic.
    d->ShowSchema();
    NeuesFensterFokussieren(*this, *FMdiArea);
    return true;
}

bool TSelkanMainForm::OpenDocument(const QString &Name)
{
    // An empty name opens nothing and returns false.
    if (Name.isEmpty()) return false;
    // The absolute path makes a relative command-line name compare equal to the same file opened
    // by another name.
    const QString FileName = QFileInfo(Name).absoluteFilePath();
    // A second copy of an open document would overwrite the first one's changes when saved. The
    // file counts as open from the start of its load: it shows once that has ended.
    if (FImLaden.Contains(FileName.toStdString())) return true;
    // An open copy is only brought forward, restored first if minimized, and nothing is loaded.
    for (int i = 0; i < FDocuments.Count(); ++i) {
        TSknDocForm *Open = DocFormOf(FDocuments.Items(i)->Dokument());
        if (Open && SameFile(Open->GetFileName().toStdString(), FileName.toStdString())) {
            if (Open->isMinimized()) Open->showNormal();
            FMdiArea->setActiveSubWindow(Open);
            return true;
        }
    }
    // Laedt is kept in a local until this function returns, covering the load and
    // DokumentAufnehmen, so a call for the same file during that time finds it in FImLaden.
    const auto Laedt = FImLaden.Hold(FileName.toStdString());
    auto *d = new TSknDocForm(this);
    bool ok = false;
    try {
        // The loaded document takes the file's name as its project text.
        ok = d->LoadFromFile(FileName);
    } catch (const std::exception &e) {
        ErrorMessage(QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!DokumentAufnehmen(d, ok)) return false;
    // Only a successful load remembers the file's folder for the next open dialog.
    RememberFolderOf(FPrefs, "SknUserDirectory", FileName);
    // Run goes through the handler map: the schematic is shown for the now active form and a
    // failure becomes a message.
    Run("aShowShema");
    UpdateStatusTexts();
    UpdateActions();
    NeuesFensterFokussieren(*this, *FMdiArea);
    return true;
}

void TSelkanMainForm::OpenCommandLineFiles(const QStringList &Arguments)
{
    // A missing name and a folder are passed over without a word; anything else that exists
    // under the name (a pipe, a device) is refused by the load with its message.
    for (const QString &a : Arguments)
        if (NamesFileToOpen(QFile::encodeName(a).toStdString())) OpenDocument(a);
}

void TSelkanMainForm::StartDelayTick()
{
    FStartTimer->stop();
    // The list is copied and cleared before any file is opened, so each file is opened once.
    const QStringList l = FCommandLine;
    FCommandLine.clear();
    OpenCommandLineFiles(l);
}

void TSelkanMainForm::CommandLineReceived(const QStringList &Arguments)
{
    // An exception from opening is swallowed and skips raising the window.
    try {
        OpenCommandLineFiles(Arguments);
        raise();
        activateWindow();
    } catch (...) {
    }
}

void TSelkanMainForm::FileOpen()
{
    TOpenDlgParams p;
    p.Owner = this;
    p.InitialDir = RememberedFolder(FPrefs, "SknUserDirectory");
    // A missing or empty user folder falls back to the data folder.
    if (!FolderExists(p.InitialDir)) p.InitialDir = RememberedFolder(FPrefs, "SknDataDirectory");
    p.Filter = QStringLiteral("SELKAN-Dateien (*.skn)|*.skn|Alle Dateien (*.*)|*.*");
    p.DefaultExt = QStringLiteral("skn");
    p.Title = QStringLiteral("SELKAN-Datei öffnen");
    ExecuteOpenDialog(p);
    // Added to the recent files only when opened or already open.
    if (p.FileOk && OpenDocument(p.FileName)) AddRecentFile(p.FileName);
}

void TSelkanMainForm::RecentFilesFileClick(const QString &FileName)
{
    // A recent entry whose file is gone is removed instead of opened.
    if (QFileInfo::exists(FileName))
        OpenDocument(FileName);
    else
        RemoveRecentFile(FileName);
}

void TSelkanMainForm::StartTsu()
{
    TOpenDlgParams p;
    p.Owner = this;
    p.InitialDir = RememberedFolder(FPrefs, "TsuUserDirectory");
    // Remembered before the dialog: only a start from an existing user folder writes that folder
    // back afterwards.
    const bool userDir = FolderExists(p.InitialDir);
    if (!userDir) p.InitialDir = RememberedFolder(FPrefs, "TsuDataDirectory");
    p.Filter = QStringLiteral("VORTAN-Grafiken (*.tsu)|*.tsu|Alle Dateien (*.*)|*.*");
    p.DefaultExt = QStringLiteral("tsu");
    p.Title = QStringLiteral("VORTAN-Grafik anzeigen");
    ExecuteOpenDialog(p);
    if (!p.FileOk) return;
    if (userDir) SetRememberedFolder(FPrefs, "TsuUserDirectory", p.InitialDir);
    StartTsuView(p.FileName);
}

void TSelkanMainForm::Export()
{
    if (TSknDocForm *d = FActDocForm) {
        DatenFuerExcel(this, FPrefs, d->Daten(), d->GetProjectText());
    }
}

void TSelkanMainForm::OptiStart()
{
    // Uses the list's current document, not FActDocForm; a current document without its form in
    // the area gets the message.
    TSelkanDocument *c = FDocuments.Current();
    TSknDocForm *d = c ? DocFormOf(c->Dokument()) : nullptr;
    if (!d) {
        QMessageBox::information(this, QStringLiteral("SELKAN"), QStringLiteral("Kein Dokument zur Optimierung ausgewählt."));
        return;
    }
    FDocBefehle->OptiStart(*d);
}

void TSelkanMainForm::ShowNutzerInformationen()
{
    const QString f = NutzerInfoName();
    // Only a regular file is handed to the shell; one that cannot be shown gives the error text.
    if (QFileInfo(f).isFile()) {
        if (!ShellOpenUrl(QUrl::fromLocalFile(f))) ErrorMessage(KeinAnzeigeprogrammText(f));
    } else
        InfoMessage(QStringLiteral("Die Seite für die Nutzerinformationen konnte nicht gefunden werden."));
}

void TSelkanMainForm::ShowHomepage()
{
    // The address is a setting shared with the workbench; there is no built-in one.
    const std::string a = FPrefs.GetText("Global", "Homepage");
    // The setting is passed as stored, also when it is empty.
    if (!OpenHomepage(QString::fromStdString(a)))
        ErrorMessage(QStringLiteral("Die Adresse der Homepage kann nicht geöffnet werden: ") + QString::fromStdString(a));
}

void TSelkanMainForm::HilfePruefen()
{
    // "\r" separates the message from the file name.
    if (!QFileInfo(HilfeDateiName()).isFile())
        QMessageBox::information(this, QStringLiteral("SELKAN"), QStringLiteral("Hilfe-Datei nicht gefunden\r") + HilfeDateiName());
}

void TSelkanMainForm::ShowWelcome()
{
    TWelcomeForm w(this);
    w.exec();
}

void TSelkanMainForm::ShowAbout() { ShowProgInfo(this); }

int TSelkanMainForm::FileTypeQuestion(const QStringList &Arguments)
{
    // -1 means no question: more than one argument, or the automation argument.
    if (Arguments.size() > 1 || Arguments.contains(QString::fromLatin1(BvkDBus::AutomationArgument))) return -1;
    // Only the exact setting "Ja" allows the question.
    if (FPrefs.GetText("Global", "AskFileRegistration") != "Ja") return -1;
    const QString exe = QString::fromStdString(FPrefs.GetText("Directories", "AppPath")) + QStringLiteral("selkanw");
    // No question if the registered program is this one.
    if (QFileInfo(GetSknFileProgram()).absoluteFilePath() == QFileInfo(exe).absoluteFilePath()) return -1;
    return AskFileRegistration(this, FPrefs);
}

void TSelkanMainForm::closeEvent(QCloseEvent *E)
{
    // Files handed over by later starts wait meanwhile: this window may be going away.
    emit EndingChanged(true);
    // Every document is asked before any closes: an "Abbruch" for one keeps all of them open,
    // also those already answered with "Nicht speichern".
    QList<QPointer<TSknDocForm>> docs;
    for (QMdiSubWindow *w : FMdiArea->subWindowList())
        if (auto *d = qobject_cast<TSknDocForm *>(w)) docs << d;
    for (const QPointer<TSknDocForm> &d : docs) {
        // QPointer because a close question can delete forms while it waits for its answer;
        // deleted ones are skipped.
        if (d && !d->CloseQuery()) {
            E->ignore();
            emit EndingChanged(false);
            return;
        }
    }
    // CloseAgreed is sent only after every document has agreed.
    for (const QPointer<TSknDocForm> &d : docs)
        if (d) d->CloseAgreed();
    // A window refusing to close stops the loop and the program stays open; windows closed before
    // it stay closed.
    for (QPointer<QMdiSubWindow> w : FMdiArea->subWindowList()) {
        if (w && !w->close()) {
            E->ignore();
            emit EndingChanged(false);
            return;
        }
    }
    // From here on no updates run while the windows and settings go.
    FClosing = true;
    try {
        // Recent files, options and the settings file are saved in that order; any exception ends
        // the saving silently.
        FPrefs.SaveRecentSknFiles(FRecentFiles->Files());
        OptionenSpeichern(FPrefs, FGlobals, FBegruessung);
        FPrefs.SaveToFile();
    } catch (...) {
        // A failed settings save is silent.
    }
    E->accept();
    // Emitted only after the close has been accepted.
    emit CloseConfirmed();
}

void TSelkanMainForm::resizeEvent(QResizeEvent *E)
{
    QMainWindow::resizeEvent(E);
    // The file-name text is shortened to panel 1's width, so it is rebuilt on each resize.
    if (!FClosing) UpdateStatusTexts();
}
