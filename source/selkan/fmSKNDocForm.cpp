/*
 * A document window that owns one TSknDokument and shows its outline. It subscribes to the
 * document's notices in the constructor and unsubscribes in the destructor. Each command first
 * checks the data state (data present, analysed, poles, task), then leaves the dialogs to the
 * frame's DocBefehle. A reported change is marked with Bearbeitet or Vermerken and passed to
 * DataEdited, which runs the analysis or discards stale results. A close goes through
 * TMdiControl's FormCloseQuery with CloseQuery, or skips the question through CloseAgreed, then
 * tells the frame and closes the document.
 */
#include "selkan/fmSKNDocForm.h"

#include "selkan/Form_102.h"
#include "selkan/Form_220.h"
#include "selkan/SelkanDruck.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/PolAnalyse.h"
#include "selkan/engine/PolDatei.h"
#include "selkan/fmFileInfoForm.h"
#include "selkan/schema/Form_320.h"
#include "selkan/schema/Form_321.h"
#include "selkan/schema/Form_332.h"
#include "shared/SknPreferences.h"
#include "shared/Tools1.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {
// Each outline item stores its TOutlineKnoten under this role. Root items store Keiner, so they
// are not editable.
constexpr int KindRole = Qt::UserRole + 1;
const QString SknFilter = QStringLiteral("SELKAN-Dateien (*.skn)|*.skn|Alle Dateien (*.*)|*.*");

// This runs in the initializer list before FDok reads Frame->Globals(), because FFrame is declared
// first. A null frame therefore throws before it is dereferenced.
ISknDocFrame *Geprueft(ISknDocFrame *Frame)
{
    if (!Frame) throw std::invalid_argument("TSknDocForm.FFrame is invalid");
    return Frame;
}

} // namespace

TSknDocForm::TSknDocForm(ISknDocFrame *Frame)
    : QMdiSubWindow(nullptr), FFrame(Geprueft(Frame)), FDok(&Frame->Globals().AktGrafikOptionen)
{
    // After an accepted close the window is deleted, which runs the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Neues Getriebe"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    // The project number gives the default text "Projekt N" until a load or a save replaces it.
    FProjectNumber = FFrame->NextProjectNumber();
    FDok.SetProjektText("Projekt " + std::to_string(FProjectNumber));
    // FAbo is the token that the destructor hands back to Abbestellen.
    FAbo = FDok.Abonnieren([this](TSknDokument &, TDokAenderung A) { DokumentGemeldet(A); });

    auto *body = new QWidget;
    auto *lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FOutline = new QTreeWidget(body);
    FOutline->setHeaderHidden(true);
    FOutline->setAccessibleName(QStringLiteral("Gliederung"));
    FLabel1 = new QLabel(body);
    FLabel1->setMinimumHeight(18);
    lay->addWidget(FOutline, 1);
    lay->addWidget(FLabel1);
    setWidget(body);
    resize(265, 320);
    setMinimumSize(200, 200);
    // The project text was set before the subscription existed, so the caption is set directly
    // here instead of waiting for a notice.
    setWindowTitle(GetProjectText());
    connect(FOutline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { OutlineClick(i); });
    connect(FOutline, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) {
        // Exceptions from the edit commands are shown as a message instead of leaving the Qt slot.
        try {
            OutlineDblClick(i);
        } catch (const std::exception &e) {
            ErrorMessage(QString::fromUtf8(e.what()));
        }
    });
    UpdateOutline();
    // Registers with the main window's tree and becomes its active document.
    FMdi = std::make_unique<TMdiControl>(this, FFrame->MdiParent());
}

TSknDocForm::~TSknDocForm()
{
    // Unsubscribing first keeps notices from reaching a window that is being destroyed.
    FDok.Abbestellen(FAbo);
    // FClosed is set once closeEvent has told the frame. A window destroyed without an accepted
    // close still tells the frame here.
    if (!FClosed && FFrame) FFrame->DocFormGone(this);
    FMdi.reset();
}

QString TSknDocForm::GetFileName() const { return QString::fromStdString(FDok.DateiName()); }

bool TSknDocForm::HasData() const { return DokHasData(&FDok.Daten()); }
bool TSknDocForm::IsModified() const { return DokIsModified(&FDok.Daten()); }
bool TSknDocForm::IsAnalysed() const { return DokIsAnalysed(&FDok.Daten()); }
bool TSknDocForm::HasPoles() const { return DokHasPoles(&FDok.Daten()); }
bool TSknDocForm::HasOptAufgabe() const { return DokHasOptAufgabe(&FDok.Daten()); }
bool TSknDocForm::HasIstWerte() const { return DokHasIstWerte(&FDok.Daten()); }
TActionFlags TSknDocForm::GetActionFlags() const { return ::GetActionFlags(&FDok.Daten()); }

void TSknDocForm::DokumentGemeldet(TDokAenderung A)
{
    // The caption is the project text; the outline lists the linkage and its task. The frame and
    // the schematic listen to the document themselves.
    switch (A) {
    case TDokAenderung::Name:
        setWindowTitle(GetProjectText());
        break;
    case TDokAenderung::Inhalt:
    case TDokAenderung::Bearbeitet:
    case TDokAenderung::Analyse:
        UpdateOutline();
        break;
    // These notices change nothing this window shows.
    case TDokAenderung::Zustand:
    case TDokAenderung::Vermerkt:
    case TDokAenderung::Schluss:
        break;
    }
}

void TSknDocForm::AnalyseLaufen(bool AutoClose)
{
    if (!HasData()) return;
    // When the frame runs the analysis in its own window and reports true, nothing is left to do
    // here. Otherwise the document analyses itself, with or without pole analysis.
    if (FFrame->DocBefehle().AnalyseMitFenster(*this, AutoClose)) return;
    FDok.Analyse(FFrame->Globals().PolAnalyseEnabled);
}

void TSknDocForm::DataEdited(bool Changed)
{
    // An edit without a change keeps the current results.
    if (!Changed) return;
    if (FFrame->Globals().AutoAnalyseEnabled)
        AnalyseLaufen(true);
    else
        FDok.ErgebnisseVerwerfen();
}

void TSknDocForm::UpdateOutline()
{
    // The tree is rebuilt from scratch, so the hint label, which described the old selection, is
    // cleared.
    FOutline->clear();
    const auto roots = OutlineAufbauen(&FDok.Daten());
    for (const auto &r : roots) {
        auto *ri = new QTreeWidgetItem(FOutline, QStringList(QString::fromStdString(r.Text)));
        ri->setData(0, KindRole, int(TOutlineKnoten::Keiner));
        for (const auto &n : r.Nodes) {
            auto *ni = new QTreeWidgetItem(ri, QStringList(QString::fromStdString(n.Text)));
            ni->setData(0, KindRole, int(n.Kind));
        }
        ri->setExpanded(true);
    }
    FLabel1->clear();
}

TOutlineKnoten TSknDocForm::OutlineNodeKind(const QTreeWidgetItem *Node) const
{
    // A null node counts as Keiner, that is, not editable.
    return Node ? TOutlineKnoten(Node->data(0, KindRole).toInt()) : TOutlineKnoten::Keiner;
}

void TSknDocForm::OutlineClick(QTreeWidgetItem *Node)
{
    const bool bearbeitbar = OutlineNodeKind(Node) != TOutlineKnoten::Keiner;
    FLabel1->setText(bearbeitbar ? QStringLiteral("Bearbeiten mit Doppelklick") : QString());
}

void TSknDocForm::OutlineDblClick(QTreeWidgetItem *Node)
{
    const TOutlineKnoten k = OutlineNodeKind(Node);
    // Structure rows are checked first, then control (part 2), kinetostatics and the task parts.
    // Any other kind does nothing.
    if (const int Zeile = StrukturZeileVon(k); Zeile >= 0)
        EditDGB(Zeile);
    else if (k == TOutlineKnoten::Steuerung)
        EditGetriebe(2);
    else if (k == TOutlineKnoten::Kinetostatik)
        EditKinetostatik();
    else if (const int Teil = AufgabeTeilVon(k); Teil >= 0)
        EditOptAufgabe(Teil);
}

void TSknDocForm::InputNewDocument(bool &Ok)
{
    // The document is emptied with the current graphic options before the input dialog opens on
    // part 0.
    FDok.Leeren(&FFrame->Globals().AktGrafikOptionen);
    Ok = FFrame->DocBefehle().GetriebeDatenBearbeiten(*this, 0);
    if (Ok) FDok.Bearbeitet();
    DataEdited(Ok);
}

void TSknDocForm::EditGetriebe(int Part)
{
    if (!HasData()) return;
    const bool changed = FFrame->DocBefehle().GetriebeDatenBearbeiten(*this, Part);
    if (changed) FDok.Bearbeitet();
    DataEdited(changed);
}

void TSknDocForm::EditDGB(int Index)
{
    if (!HasData()) return;
    // Three-joint arches are addressed as part 100 + Index; for example, Index 1 becomes part 101.
    const bool changed = FFrame->DocBefehle().GetriebeDatenBearbeiten(*this, 100 + Index);
    if (changed) {
        // A changed arch resets the task's reference before the change is recorded.
        ForderungskatalogBezugSetzen(FDok.Daten().Aufgabe, FDok.Daten());
        // Dimensions alone: the outline stays as it is.
        FDok.Vermerken();
    }
    DataEdited(changed);
}

void TSknDocForm::SelectAktDGB()
{
    if (!HasData()) return;
    // With fewer than two arches there is nothing to choose, so a message appears instead of the
    // dialog.
    if (Daten().Struktur.DGBAnzahl < 2) {
        InfoMessage(QStringLiteral(
            "In der vorliegenden Getriebestruktur ist nur ein Dreigelenkbogen enthalten, so daß der Abtrieb nur "
            "dem ersten Dreigelenkbogen zugeordnet werden kann."));
        return;
    }
    SetAktDGB(-1);
}

void TSknDocForm::SetAktDGB(int Index)
{
    if (!HasData()) return;
    const TGetriebeDaten &d = Daten();
    // Index -1 asks the user, starting at the current arch. Cancelling leaves the arch unchanged.
    if (Index == -1) {
        bool ok = false;
        Index = d.Struktur.AktDGB;
        ShowAktDGBDialog(this, ok, Index, d.Struktur.DGBAnzahl);
        if (!ok) return;
    }
    FDok.SetAktDGB(Index);
}

void TSknDocForm::EditKinetostatik()
{
    if (!IsAnalysed()) return;
    const bool changed = FFrame->DocBefehle().KinetostatikBearbeiten(*this);
    if (changed) FDok.Bearbeitet();
    DataEdited(changed);
}

void TSknDocForm::EditOptAufgabe(int Part)
{
    if (!HasData()) return;
    // Part -1 deletes the optimisation task, so the user confirms first.
    if (Part == -1 && !ConfirmYesNo(QStringLiteral("Wollen Sie die Optimierungsaufgabe wirklich löschen?"))) return;
    if (FFrame->DocBefehle().OptAufgabeBearbeiten(*this, Part)) {
        FDok.Bearbeitet();
        DataEdited(true);
    }
}

void TSknDocForm::Analyse()
{
    if (!HasData()) return;
    AnalyseLaufen(false);
}

bool TSknDocForm::SaveToFile(const QString &Name) { return Sichern(Name, false); }

// Umbenennen: the project text becomes the file's name (only when the save succeeded).
bool TSknDocForm::Sichern(const QString &Name, bool Umbenennen)
{
    const bool ok = Umbenennen ? FDok.SpeichernUnter(Name.toStdString()) : FDok.Speichern(Name.toStdString());
    // The file joins the recent list only after a successful save.
    if (ok) {
        FFrame->AddRecentFile(Name);
    } else {
        ErrorMessage(QStringLiteral("Das Speichern der Datei \"") + Name +
                     QStringLiteral("\" konnte nicht erfolgreich durchgeführt werden. ") +
                     QStringLiteral("Überprüfen Sie den Datenträger!"));
    }
    return ok;
}

namespace {
// The save dialog; "" when cancelled. The chosen folder becomes SknUserDirectory.
QString SaveDialog(QWidget *Owner, TSKNPreferences &Prefs, const QString &Title, const QString &Preset)
{
    TSaveDlgParams p;
    p.Owner = Owner;
    p.InitialDir = RememberedFolder(Prefs, "SknUserDirectory");
    p.FileName = Preset;
    p.Filter = SknFilter;
    p.DefaultExt = QStringLiteral("skn");
    p.Title = Title;
    ExecuteSaveDialog(p);
    // A cancelled dialog or an empty name returns "" without remembering the folder.
    if (!p.Executed || p.FileName.isEmpty()) return {};
    RememberFolderOf(Prefs, "SknUserDirectory", p.FileName);
    return p.FileName;
}
} // namespace

bool TSknDocForm::Save()
{
    if (!HasData()) return false;
    // A document that already has a file name is saved there without a dialog; otherwise
    // cancelling the dialog returns false.
    if (!FDok.Daten().DateiName.empty()) return SaveToFile(GetFileName());
    const QString f = SaveDialog(this, FFrame->Prefs(), QStringLiteral("SELKAN-Datei speichern"), QString());
    return !f.isEmpty() && SaveToFile(f);
}

bool TSknDocForm::SaveAs()
{
    if (!HasData()) return false;
    // The dialog starts with the current file name.
    const QString f = SaveDialog(this, FFrame->Prefs(), QStringLiteral("SELKAN-Datei speichern unter"), GetFileName());
    if (f.isEmpty()) return false;
    // Only a saved document takes the new name; every view of it follows.
    return Sichern(f, true);
}

QString SknLadeFehlerText(const QString &Name)
{
    return QStringLiteral("Die Datei \"") + Name + QStringLiteral("\" konnte nicht ") +
           QStringLiteral("erfolgreich eingelesen werden. Überprüfen Sie, ob das ") +
           QStringLiteral("Dateiformat für diese SELKAN-Version zulässig ist.");
}

bool TSknDocForm::LoadFromFile(const QString &Name)
{
    // The document takes the file's name as its project text; the caption follows.
    const bool ok = FDok.Laden(Name.toStdString(), &FFrame->Globals().AktGrafikOptionen);
    if (ok)
        FFrame->AddRecentFile(Name);
    else
        ErrorMessage(SknLadeFehlerText(Name));
    // A loaded document goes through DataEdited like an edit: it is analysed when automatic
    // analysis is on, otherwise its results are discarded.
    DataEdited(ok);
    return ok;
}

void TSknDocForm::EditFileInfo()
{
    if (!HasData()) return;
    bool ok = false, changed = false;
    // The file info is edited in place. The document is marked modified only when a string
    // actually changed.
    ShowFileInfoDialog(this, ok, changed, &FDok.Daten().DateiInfo);
    if (ok && changed) FDok.SetGeaendert();
}

void TSknDocForm::Print()
{
    if (!HasData()) return;
    bool ok = false;
    const QString file = FFrame->Globals().PrintFileName;
    ShowDruckenDialog(this, ok, FDok.Daten(), FPrintComment, file);
    // Printing goes to the global print file name with the global margins.
    if (ok) SelkanTextDrucken(this, file, FFrame->Globals().PrintMargins);
}

void TSknDocForm::ShowAntriebsdaten(int Kind)
{
    if (!HasData()) return;
    // Kind 2 applies only to two-crank drives, and kinds 3 and 4 need forces. Kind 4 is a diagram;
    // every other kind is a table from the frame.
    if (Kind == 2 && FDok.Daten().Struktur.Antrieb != Antriebsart::ZweiKurbeln) return;
    if ((Kind == 3 || Kind == 4) && !DokHasKraefte(&FDok.Daten())) return;
    if (Kind == 4) {
        ShowAntriebskraftDiagram(this, FDok.Daten(), FFrame->Prefs());
        return;
    }
    FFrame->DocBefehle().AntriebsTabelle(*this, Kind);
}

void TSknDocForm::ShowUeGroessen(int Kind)
{
    if (!IsAnalysed()) return;
    // Kind 2 is a diagram; any other kind is the table.
    if (Kind == 2) {
        ShowUeGrDiagram(this, FDok.Daten(), FFrame->Prefs());
        return;
    }
    FFrame->DocBefehle().UeGroessenTabelle(*this);
}

void TSknDocForm::ShowFGroessen()
{
    if (!IsAnalysed()) return;
    bool ok = false;
    int code = 0, q = 0;
    ShowFueGroessenDialog(this, ok, code, FDok.Daten(), q);
    if (!ok) return;
    // The table shows the selection q and the code that the dialog returned.
    FFrame->DocBefehle().FGroessenTabelle(*this, q, code);
}

void TSknDocForm::ShowSchema()
{
    if (!HasData()) return;
    FFrame->DocBefehle().ShowSchema(*this);
}

void TSknDocForm::ShowPolKoordinaten()
{
    if (!HasPoles()) return;
    FFrame->DocBefehle().PolFenster(*this, 1);
}

void TSknDocForm::ShowPolFolge()
{
    if (!HasPoles()) return;
    FFrame->DocBefehle().PolFenster(*this, 2);
}

void TSknDocForm::ShowIstWerte()
{
    if (!HasIstWerte()) return;
    FFrame->DocBefehle().IstWerteTabelle(*this);
}

void TSknDocForm::RefreshSollWerte()
{
    if (!HasOptAufgabe()) return;
    // Without an analysis there are no actual values, so one runs first. They are then taken over
    // as target values, and the document is marked changed.
    if (!IsAnalysed()) AnalyseLaufen(true);
    IstwerteUebernehmen(FDok.Daten().Aufgabe);
    FDok.SetGeaendert();
    InfoMessage(QStringLiteral("Die Sollwerte wurden aktualisiert!"));
}

QString TSknDocForm::PolDialogOrdner() const
{
    // The pole dialogs open next to the document's file, or in the remembered user folder for an
    // unsaved document.
    if (FDok.Daten().DateiName.empty()) return RememberedFolder(FFrame->Prefs(), "SknUserDirectory");
    return QString::fromStdString(ExtractUpperDir(FDok.Daten().DateiName));
}

namespace {
QString PolDialog(QWidget *Owner, const QString &Title, const QString &Folder, const QString &Preset, bool Save)
{
    QFileDialog d(Owner);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // The overwrite question is ours.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setWindowTitle(Title);
    // QtNameFilters turns the filter into Qt's form, which is then split at ";;" into single
    // filters.
    d.setNameFilters(QtNameFilters(QStringLiteral("POL-Dateien (*.pol)|*.pol|Alle Dateien (*.*)|*.*")).split(";;"));
    d.setDefaultSuffix(QStringLiteral("pol"));
    d.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!Folder.isEmpty()) d.setDirectory(Folder);
    if (!Preset.isEmpty()) d.selectFile(Preset);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}
} // namespace

void TSknDocForm::ExportPole()
{
    if (!HasPoles()) return;
    QString preset;
    // The preset takes the document's name with a .POL extension; for example, "Kurbel.skn"
    // becomes "Kurbel.POL".
    if (!FDok.Daten().DateiName.empty()) preset = QFileInfo(GetFileName()).completeBaseName() + QStringLiteral(".POL");
    const QString f = PolDialog(this, QStringLiteral("Momentanpole exportieren"), PolDialogOrdner(), preset, true);
    if (f.isEmpty()) return;
    if (QFileInfo::exists(f) &&
        !ConfirmYesNo(QStringLiteral(
            "Es gibt bereits eine Datei mit dem gleichen Namen. Soll diese Datei überschrieben werden?")))
        return;
    if (!PolDateiSchreiben(&FDok.Daten(), f.toStdString()))
        ErrorMessage(QStringLiteral("Die Poldaten konnten nicht erfolgreich exportiert werden."));
}

void TSknDocForm::ImportPole()
{
    if (!IsAnalysed()) return;
    const QString f = PolDialog(this, QStringLiteral("Momentanpole importieren"), PolDialogOrdner(),
                                QStringLiteral("*.pol"), false);
    if (f.isEmpty()) return;
    const int code = PolDateiLesen(&FDok.Daten(), f.toStdString());
    if (code != PolImpOk) {
        // After a failed import the poles are marked incomplete; after a successful one their
        // completeness is checked.
        FDok.Daten().PoleVollstaendig = false;
        ErrorMessage(QStringLiteral("Die Poldaten konnten nicht erfolgreich importiert werden. ") +
                     QString::fromStdString(PolImpFehlerText(code)));
    } else {
        PoleVollstaendigPruefen(FDok.Daten());
    }
    // In both cases the views are told, since the pole data may have changed.
    FDok.Vermerken();
}

bool TSknDocForm::CloseQuery()
{
    // An unmodified document closes without asking.
    if (!IsModified()) return true;
    switch (FFrame->CloseQuestion(windowTitle())) {
    case TSchliessAntwort::NichtSpeichern: return true;
    case TSchliessAntwort::Speichern: return Save();
    case TSchliessAntwort::SpeichernUnter: return SaveAs();
    case TSchliessAntwort::Abbruch: break;
    }
    return false;
}

void TSknDocForm::CloseAgreed()
{
    // close() runs closeEvent before returning, so the flag is set only for this close. The next
    // close asks again.
    FCloseAgreed = true;
    close();
    FCloseAgreed = false;
}

void TSknDocForm::closeEvent(QCloseEvent *E)
{
    bool may = false;
    try {
        // With no TMdiControl left, closing is allowed. If an exception is thrown, may stays false
        // and the close is refused.
        may = FMdi ? FMdi->FormCloseQuery([this] { return FCloseAgreed || CloseQuery(); }) : true;
    } catch (const std::exception &e) {
        ErrorMessage(QString::fromUtf8(e.what()));
    }
    if (!may) {
        E->ignore();
        return;
    }
    // Setting FClosed keeps the destructor from telling the frame a second time.
    FClosed = true;
    FMdi.reset();
    if (FFrame) FFrame->DocFormGone(this);
    // Its views (the schematic) close with it.
    FDok.Schliessen();
    // The base handler finishes the close; WA_DeleteOnClose then deletes the window.
    QMdiSubWindow::closeEvent(E);
}
