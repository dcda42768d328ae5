#include "selkan/fmSKNDocForm.h"

#include "selkan/Form_102.h"
#include "selkan/Form_220.h"
#include "selkan/SelkanDruck.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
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
constexpr int KindRole = Qt::UserRole + 1;
const QString SknFilter = QStringLiteral("SELKAN-Dateien (*.skn)|*.skn|Alle Dateien (*.*)|*.*");

} // namespace

TSknDocForm::TSknDocForm(ISknDocFrame *Frame) : QMdiSubWindow(nullptr), FFrame(Frame)
{
    if (!FFrame) throw std::invalid_argument("TSknDocForm.FFrame is invalid");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Neues Getriebe"));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    FProjectNumber = FFrame->NextProjectNumber();
    FProjectText = QStringLiteral("Projekt ") + QString::number(FProjectNumber);
    FDaten = GetriebeDatenNew();
    if (!FDaten) throw std::bad_alloc();
    GetriebeDatenClear(*FDaten, &SelkanGlobals().AktGrafikOptionen);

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
    setWindowTitle(FProjectText);
    connect(FOutline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { OutlineClick(i); });
    connect(FOutline, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) {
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
    if (!FClosed && FFrame) FFrame->DocFormGone(this);
    FMdi.reset();
}

QString TSknDocForm::GetFileName() const { return QString::fromStdString(FDaten->DateiName); }

void TSknDocForm::SetFileName(const QString &Name)
{
    FProjectText = Name;
    setWindowTitle(Name);
}

bool TSknDocForm::HasData() const { return DokHasData(FDaten.get()); }
bool TSknDocForm::IsModified() const { return DokIsModified(FDaten.get()); }
bool TSknDocForm::IsAnalysed() const { return DokIsAnalysed(FDaten.get()); }
bool TSknDocForm::HasPoles() const { return DokHasPoles(FDaten.get()); }
bool TSknDocForm::HasOptAufgabe() const { return DokHasOptAufgabe(FDaten.get()); }
bool TSknDocForm::HasIstWerte() const { return DokHasIstWerte(FDaten.get()); }
TActionFlags TSknDocForm::GetActionFlags() const { return ::GetActionFlags(FDaten.get()); }

void TSknDocForm::SetState(int State)
{
    if (State == FState) return;
    FState = State;
    ISknDocBefehle &B = FFrame->DocBefehle();
    if (State == 1 || State == 2) B.SchemaBinden(*this, false);
    if (State == 3 || State == 4) B.SchemaBinden(*this, true);
}

void SetDocFormState(QWidget *Form, int State)
{
    if (auto *d = qobject_cast<TSknDocForm *>(Form)) d->SetState(State);
}

void TSknDocForm::NotifyMainForm(int Kind)
{
    if (FFrame) FFrame->DocFormChanged(this, Kind);
}

void TSknDocForm::AnalyseLaufen(bool AutoClose)
{
    if (!HasData()) return;
    if (FFrame->DocBefehle().AnalyseMitFenster(*this, AutoClose)) return;
    SetState(2);
    AnalyseAusfuehren(*FDaten, SelkanGlobals().PolAnalyseEnabled);
    SetState(FDaten->AnalyseGueltig ? 4 : 3);
}

void TSknDocForm::DataEdited(bool Changed)
{
    if (Changed) {
        if (SelkanGlobals().AutoAnalyseEnabled) {
            NotifyMainForm(0);
            AnalyseLaufen(true);
        } else {
            AnalyseVorbereiten(*FDaten);
        }
    }
    NotifyMainForm(2);
}

void TSknDocForm::UpdateOutline()
{
    FOutline->clear();
    const auto roots = OutlineAufbauen(FDaten.get());
    for (const auto &r : roots) {
        auto *ri = new QTreeWidgetItem(FOutline, QStringList(QString::fromStdString(r.Text)));
        ri->setData(0, KindRole, -1);
        for (const auto &n : r.Nodes) {
            auto *ni = new QTreeWidgetItem(ri, QStringList(QString::fromStdString(n.Text)));
            ni->setData(0, KindRole, n.Kind);
        }
        ri->setExpanded(true);
    }
    FLabel1->clear();
}

int TSknDocForm::OutlineNodeKind(const QTreeWidgetItem *Node) const
{
    return Node ? Node->data(0, KindRole).toInt() : -1;
}

void TSknDocForm::OutlineClick(QTreeWidgetItem *Node)
{
    FLabel1->setText(OutlineNodeKind(Node) >= 0 ? QStringLiteral("Bearbeiten mit Doppelklick") : QString());
}

void TSknDocForm::OutlineDblClick(QTreeWidgetItem *Node)
{
    const int k = OutlineNodeKind(Node);
    if (k >= 0 && k <= 6)
        EditDGB(k);
    else if (k == 198)
        EditGetriebe(2);
    else if (k == 199)
        EditKinetostatik();
    else if (k >= 200 && k <= 205)
        EditOptAufgabe(k - 200);
}

void TSknDocForm::InputNewDocument(bool &Ok)
{
    GetriebeDatenClear(*FDaten, &SelkanGlobals().AktGrafikOptionen);
    NotifyMainForm(0);
    Ok = FFrame->DocBefehle().GetriebeDatenBearbeiten(*this, 0);
    if (Ok) UpdateOutline();
    DataEdited(Ok);
}

void TSknDocForm::EditGetriebe(int Part)
{
    if (!HasData()) return;
    const bool changed = FFrame->DocBefehle().GetriebeDatenBearbeiten(*this, Part);
    if (changed) UpdateOutline();
    DataEdited(changed);
}

void TSknDocForm::EditDGB(int Index)
{
    if (!HasData()) return;
    const bool changed = FFrame->DocBefehle().GetriebeDatenBearbeiten(*this, 100 + Index);
    if (changed) ForderungskatalogBezugSetzen(FDaten->Aufgabe, *FDaten);
    DataEdited(changed);
}

void TSknDocForm::SelectAktDGB()
{
    if (!HasData()) return;
    if (FDaten->Struktur.DGBAnzahl < 2) {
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
    TGetriebeDaten &d = *FDaten;
    if (Index == -1) {
        bool ok = false;
        Index = d.Struktur.AktDGB;
        ShowAktDGBDialog(this, ok, Index, d.Struktur.DGBAnzahl);
        if (!ok) return;
    }
    if (Index < 1 || Index > d.Struktur.DGBAnzahl || Index == d.Struktur.AktDGB) return;
    d.Struktur.AktDGB = Index;
    d.Analyse.AktDGB = Index;
    d.Geaendert = true;
    if (IsAnalysed())
        IstWerteBerechnen(d);
    else
        IstWerteClear(d.Aufgabe.IstWerte);
    UpdateOutline();
    NotifyMainForm(2);
}

void TSknDocForm::EditKinetostatik()
{
    if (!IsAnalysed()) return;
    const bool changed = FFrame->DocBefehle().KinetostatikBearbeiten(*this);
    if (changed) UpdateOutline();
    DataEdited(changed);
}

void TSknDocForm::EditOptAufgabe(int Part)
{
    if (!HasData()) return;
    if (Part == -1 && !ConfirmYesNo(QStringLiteral("Wollen Sie die Optimierungsaufgabe wirklich löschen?"))) return;
    if (FFrame->DocBefehle().OptAufgabeBearbeiten(*this, Part)) {
        UpdateOutline();
        NotifyMainForm(2);
        DataEdited(true);
    }
}

void TSknDocForm::Analyse()
{
    if (!HasData()) return;
    AnalyseLaufen(false);
    NotifyMainForm(2);
}

bool TSknDocForm::SaveToFile(const QString &Name)
{
    const bool ok = GetriebeDatenSpeichern(*FDaten, Name.toStdString());
    if (ok) {
        FDaten->DateiName = Name.toStdString();
        FDaten->Geaendert = false;
        FFrame->AddRecentFile(Name);
    } else {
        ErrorMessage(QStringLiteral("Das Speichern der Datei \"") + Name +
                     QStringLiteral("\" konnte nicht erfolgreich durchgeführt werden. ") +
                     QStringLiteral("Überprüfen Sie den Datenträger!"));
    }
    NotifyMainForm(0);
    return ok;
}

namespace {
// The save dialog; "" when cancelled. The chosen folder becomes SknUserDirectory.
QString SaveDialog(QWidget *Owner, const QString &Title, const QString &Preset)
{
    TSaveDlgParams p;
    p.Owner = Owner;
    p.InitialDir = RememberedFolder(SknPrefs(), "SknUserDirectory");
    p.FileName = Preset;
    p.Filter = SknFilter;
    p.DefaultExt = QStringLiteral("skn");
    p.Title = Title;
    ExecuteSaveDialog(p);
    if (!p.Executed || p.FileName.isEmpty()) return {};
    RememberFolderOf(SknPrefs(), "SknUserDirectory", p.FileName);
    return p.FileName;
}
} // namespace

bool TSknDocForm::Save()
{
    if (!HasData()) return false;
    if (!FDaten->DateiName.empty()) return SaveToFile(GetFileName());
    const QString f = SaveDialog(this, QStringLiteral("SELKAN-Datei speichern"), QString());
    return !f.isEmpty() && SaveToFile(f);
}

bool TSknDocForm::SaveAs()
{
    if (!HasData()) return false;
    const QString f = SaveDialog(this, QStringLiteral("SELKAN-Datei speichern unter"), GetFileName());
    if (f.isEmpty()) return false;
    const bool ok = SaveToFile(f);
    // Only a saved document takes the new name.
    if (ok) {
        SetFileName(QFileInfo(f).fileName());
        NotifyMainForm(0);
    }
    return ok;
}

QString SknLadeFehlerText(const QString &Name)
{
    return QStringLiteral("Die Datei \"") + Name + QStringLiteral("\" konnte nicht ") +
           QStringLiteral("erfolgreich eingelesen werden. Überprüfen Sie, ob das ") +
           QStringLiteral("Dateiformat für diese SELKAN-Version zulässig ist.");
}

bool TSknDocForm::LoadFromFile(const QString &Name)
{
    TGetriebeDaten &d = *FDaten;
    GetriebeDatenClear(d, &SelkanGlobals().AktGrafikOptionen);
    bool ok = false;
    try {
        ok = GetriebeDatenLaden(d, Name.toStdString(), true, &SelkanGlobals().AktGrafikOptionen);
    } catch (...) {
        ok = false;
    }
    if (ok) {
        FFrame->AddRecentFile(Name);
        d.DateiName = Name.toStdString();
        d.Geaendert = false;
        UpdateOutline();
    } else {
        GetriebeDatenClear(d, &SelkanGlobals().AktGrafikOptionen);
        NotifyMainForm(0);
        ErrorMessage(SknLadeFehlerText(Name));
    }
    DataEdited(ok);
    return ok;
}

void TSknDocForm::EditFileInfo()
{
    if (!HasData()) return;
    bool ok = false, changed = false;
    ShowFileInfoDialog(this, ok, changed, &FDaten->DateiInfo);
    if (ok && changed) {
        FDaten->Geaendert = true;
        NotifyMainForm(0);
    }
}

void TSknDocForm::Print()
{
    if (!HasData()) return;
    bool ok = false;
    const QString file = SelkanGlobals().PrintFileName;
    ShowDruckenDialog(this, ok, *FDaten, FPrintComment, file);
    if (ok) SelkanTextDrucken(this, file, SelkanGlobals().PrintMargins);
}

void TSknDocForm::ShowAntriebsdaten(int Kind)
{
    if (!HasData()) return;
    if (Kind == 2 && FDaten->Struktur.Antrieb != 6) return;
    if ((Kind == 3 || Kind == 4) && !DokHasKraefte(FDaten.get())) return;
    if (Kind == 4) {
        ShowAntriebskraftDiagram(this, *FDaten, SknPrefs());
        return;
    }
    FFrame->DocBefehle().AntriebsTabelle(*this, Kind);
}

void TSknDocForm::ShowUeGroessen(int Kind)
{
    if (!IsAnalysed()) return;
    if (Kind == 2) {
        ShowUeGrDiagram(this, *FDaten, SknPrefs());
        return;
    }
    FFrame->DocBefehle().UeGroessenTabelle(*this);
}

void TSknDocForm::ShowFGroessen()
{
    if (!IsAnalysed()) return;
    bool ok = false;
    int code = 0, q = 0;
    ShowFueGroessenDialog(this, ok, code, *FDaten, q);
    if (!ok) return;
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
    if (!IsAnalysed()) {
        NotifyMainForm(0);
        AnalyseLaufen(true);
    }
    IstwerteUebernehmen(FDaten->Aufgabe);
    FDaten->Geaendert = true;
    NotifyMainForm(2);
    InfoMessage(QStringLiteral("Die Sollwerte wurden aktualisiert!"));
}

QString TSknDocForm::PolDialogOrdner() const
{
    if (FDaten->DateiName.empty()) return RememberedFolder(SknPrefs(), "SknUserDirectory");
    return QString::fromStdString(ExtractUpperDir(FDaten->DateiName));
}

namespace {
QString PolDialog(QWidget *Owner, const QString &Title, const QString &Folder, const QString &Preset, bool Save)
{
    QFileDialog d(Owner);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // The overwrite question is ours.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setWindowTitle(Title);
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
    if (!FDaten->DateiName.empty()) preset = QFileInfo(GetFileName()).completeBaseName() + QStringLiteral(".POL");
    const QString f = PolDialog(this, QStringLiteral("Momentanpole exportieren"), PolDialogOrdner(), preset, true);
    if (f.isEmpty()) return;
    if (QFileInfo::exists(f) &&
        !ConfirmYesNo(QStringLiteral(
            "Es gibt bereits eine Datei mit dem gleichen Namen. Soll diese Datei überschrieben werden?")))
        return;
    if (!PolDateiSchreiben(FDaten.get(), f.toStdString()))
        ErrorMessage(QStringLiteral("Die Poldaten konnten nicht erfolgreich exportiert werden."));
}

void TSknDocForm::ImportPole()
{
    if (!IsAnalysed()) return;
    const QString f = PolDialog(this, QStringLiteral("Momentanpole importieren"), PolDialogOrdner(),
                                QStringLiteral("*.pol"), false);
    if (f.isEmpty()) return;
    const int code = PolDateiLesen(FDaten.get(), f.toStdString());
    if (code != PolImpOk) {
        FDaten->PoleVollstaendig = false;
        ErrorMessage(QStringLiteral("Die Poldaten konnten nicht erfolgreich importiert werden. ") +
                     QString::fromStdString(PolImpFehlerText(code)));
    } else {
        PoleVollstaendigPruefen(*FDaten);
    }
    NotifyMainForm(1);
}

bool TSknDocForm::CloseQuery()
{
    if (!IsModified()) return true;
    switch (FFrame->CloseQuestion(windowTitle())) {
    case 1: return true;
    case 2: return Save();
    case 3: return SaveAs();
    default: return false;
    }
}

void TSknDocForm::closeEvent(QCloseEvent *E)
{
    bool may = false;
    try {
        may = FMdi ? FMdi->FormCloseQuery([this] { return CloseQuery(); }) : true;
    } catch (const std::exception &e) {
        ErrorMessage(QString::fromUtf8(e.what()));
    }
    if (!may) {
        E->ignore();
        return;
    }
    FClosed = true;
    FMdi.reset();
    if (FFrame) {
        FFrame->DocFormGone(this);
        FFrame->DocBefehle().SchemaSchliessen(*this);
    }
    QMdiSubWindow::closeEvent(E);
}
