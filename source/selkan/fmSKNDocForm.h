#pragma once
// The document window: one open linkage with its outline and the document commands of the main
// window. It holds the document and is one of its views: caption and outline follow its notices.
#include "selkan/SknDocFrame.h"
#include "selkan/dokument/SknDokument.h"
#include "selkan/shell/MdiControl.h"
#include "selkan/shell/ShellRegeln.h"

#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TSknDocForm;

class TSknDocForm : public QMdiSubWindow, public TMdiWindow {
    Q_OBJECT
public:
    // Frame must be the frame the window lives in (else std::invalid_argument).
    explicit TSknDocForm(ISknDocFrame *Frame);
    ~TSknDocForm() override;

    // TMdiWindow
    bool IsDocForm() const override { return true; }
    TMdiControl *MdiControl() override { return FMdi.get(); }
    std::string ProjectText() const override { return FDok.ProjektText(); }

    ISknDocFrame *Frame() const { return FFrame; }
    // The document this window shows, alive as long as the window.
    TSknDokument &Dokument() { return FDok; }
    const TSknDokument &Dokument() const { return FDok; }
    TGetriebeDaten &Daten() { return FDok.Daten(); }
    const TGetriebeDaten &Daten() const { return FDok.Daten(); }
    int ProjectNumber() const { return FProjectNumber; }
    QString GetProjectText() const { return QString::fromStdString(FDok.ProjektText()); }
    QString GetFileName() const;
    TDokZustand State() const { return FDok.Zustand(); }
    // After an edit sequence: a change is analysed (with AutoAnalyseEnabled) or resets the results.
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
    TOutlineKnoten OutlineNodeKind(const QTreeWidgetItem *Node) const;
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
    // Closes the window without the close question: the frame asked it already, together with
    // every other document, and all of them agreed.
    void CloseAgreed();

protected:
    void closeEvent(QCloseEvent *E) override;

private:
    void AnalyseLaufen(bool AutoClose);
    bool Sichern(const QString &Name, bool Umbenennen);
    void DokumentGemeldet(TDokAenderung A);
    QString PolDialogOrdner() const;

    ISknDocFrame *FFrame;
    int FProjectNumber = 0;
    TSknDokument FDok;
    int FAbo = 0;
    std::unique_ptr<TMdiControl> FMdi;
    QString FPrintComment;
    QTreeWidget *FOutline;
    QLabel *FLabel1;
    bool FClosed = false;
    bool FCloseAgreed = false;
};

// The message of a document file that could not be read.
QString SknLadeFehlerText(const QString &Name);
