#pragma once
// The document window: one open linkage with its outline, its analysis state and the document
// commands of the main window.
#include "selkan/shell/MdiControl.h"
#include "selkan/shell/ShellRegeln.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TSelkanMainForm;
class TSknDocForm;
struct TGetriebeDaten;

// Commands whose windows other parts of the program supply. Each is looked up when the command
// runs; an empty hook does nothing (the edit hooks then report "not changed").
struct TSknDocHooks {
    // Edit sequences: part 0 new document, 1 structure, 2 drive control, 3 dimensions,
    // 100 + i the dimensions of element i. True when the data changed.
    std::function<bool(TSknDocForm &, int Part)> GetriebeDatenBearbeiten;
    std::function<bool(TSknDocForm &)> KinetostatikBearbeiten;
    // -1 delete, 0 new task, 1 … 5 the task's parts. True when the task changed.
    std::function<bool(TSknDocForm &, int Part)> OptAufgabeBearbeiten;
    // The analysis with its progress window; without a hook the analysis runs without one.
    std::function<void(TSknDocForm &, bool AutoClose)> AnalyseMitFenster;
    // The schematic window of the document (shown, or created and bound by the state).
    std::function<void(TSknDocForm &)> ShowSchema;
    // Binds (true) or unbinds the schematic window when the analysis state changes.
    std::function<void(TSknDocForm &, bool Binden)> SchemaBinden;
    std::function<void(TSknDocForm &)> SchemaSchliessen;
    // Result tables: drive quantities 1, 2, drive force 3; transmission quantities; guidance
    // quantity q of point code; pole windows (mode 1 coordinates, 2 sequence); actual values.
    std::function<void(TSknDocForm &, int Kind)> AntriebsTabelle;
    std::function<void(TSknDocForm &)> UeGroessenTabelle;
    std::function<void(TSknDocForm &, int Groesse, int PunktCode)> FGroessenTabelle;
    std::function<void(TSknDocForm &, int Mode)> PolFenster;
    std::function<void(TSknDocForm &)> IstWerteTabelle;
    // Spreadsheet export ("Daten für Excel...") and the external optimisation.
    std::function<void(TSknDocForm &)> ExcelExport;
    std::function<void(TSknDocForm &)> OptiStart;
};
TSknDocHooks &SknDocHooks();

class TSknDocForm : public QMdiSubWindow, public TMdiWindow {
    Q_OBJECT
public:
    // Main must be the main window (else std::invalid_argument).
    explicit TSknDocForm(TSelkanMainForm *Main);
    ~TSknDocForm() override;

    // TMdiWindow
    bool IsDocForm() const override { return true; }
    TMdiControl *MdiControl() override { return FMdi.get(); }
    std::string ProjectText() const override { return FProjectText.toStdString(); }

    TSelkanMainForm *GetMainForm() const { return FMainForm; }
    // The document record, alive as long as the window.
    TGetriebeDaten &Daten() { return *FDaten; }
    const TGetriebeDaten &Daten() const { return *FDaten; }
    int ProjectNumber() const { return FProjectNumber; }
    QString GetProjectText() const { return FProjectText; }
    QString GetFileName() const;
    void SetFileName(const QString &Name);
    int State() const { return FState; }
    void SetState(int State);
    void NotifyMainForm(int Kind);
    void DataEdited(bool Changed);
    TActionFlags GetActionFlags() const;
    bool HasData() const;
    bool IsModified() const;
    bool IsAnalysed() const;
    bool HasPoles() const;
    bool HasOptAufgabe() const;
    bool HasIstWerte() const;
    // The print comment of this window while it is open.
    QString &PrintComment() { return FPrintComment; }

    QTreeWidget *Outline() const { return FOutline; }
    QLabel *HintLabel() const { return FLabel1; }
    void UpdateOutline();
    int OutlineNodeKind(const QTreeWidgetItem *Node) const;
    void OutlineClick(QTreeWidgetItem *Node);
    void OutlineDblClick(QTreeWidgetItem *Node);

    // Commands.
    void InputNewDocument(bool &Ok);
    void EditGetriebe(int Part);
    void EditDGB(int Index);
    void SelectAktDGB();
    void SetAktDGB(int Index);
    void EditKinetostatik();
    void EditOptAufgabe(int Part);
    void Analyse();
    bool Save();
    bool SaveAs();
    bool SaveToFile(const QString &Name);
    bool LoadFromFile(const QString &Name);
    void EditFileInfo();
    void Print();
    void ShowAntriebsdaten(int Kind);
    void ShowUeGroessen(int Kind);
    void ShowFGroessen();
    void ShowSchema();
    void ShowPolKoordinaten();
    void ShowPolFolge();
    void ShowIstWerte();
    void RefreshSollWerte();
    void ExportPole();
    void ImportPole();

    // The close question; true when the window may close.
    bool CloseQuery();

protected:
    void closeEvent(QCloseEvent *E) override;

private:
    void AnalyseLaufen(bool AutoClose);
    QString PolDialogOrdner() const;

    TSelkanMainForm *FMainForm;
    int FProjectNumber = 0;
    QString FProjectText;
    std::unique_ptr<TMdiControl> FMdi;
    std::unique_ptr<TGetriebeDaten> FDaten;
    int FState = 0;
    QString FPrintComment;
    QTreeWidget *FOutline;
    QLabel *FLabel1;
    bool FClosed = false;
};

// The message of a document file that could not be read.
QString SknLadeFehlerText(const QString &Name);

// Does nothing unless Form is a document window.
void SetDocFormState(QWidget *Form, int State);
