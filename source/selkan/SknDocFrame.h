#pragma once
// What a document window may ask of the frame it lives in (the owner of its dialogs, its project
// number, the notice of its end, the recent-file list, the close question, the settings), and the
// document commands whose windows other parts of the program supply. The main window hands itself
// to each document window; the program's start hands the main window its commands and settings.
// Changes of a document do not pass through here: the views listen to the document itself.
#include <QString>

class QMdiArea;
class QWidget;
class TMdiWindow;
class TSknDocForm;
class TSKNPreferences;
struct TSelkanGlobals;
// The answer of the close question (selkan/shell/ShellRegeln.h).
enum class TSchliessAntwort : int;

// The commands of a document window that open windows of other parts of the program. Each does
// nothing here: an edit then reports "not changed", the analysis runs without a window.
class ISknDocBefehle {
public:
    virtual ~ISknDocBefehle() = default;
    // Edit sequences: part 0 new document, 1 structure, 2 drive control, 3 dimensions,
    // 100 + i the dimensions of element i. True when the data changed.
    virtual bool GetriebeDatenBearbeiten(TSknDocForm &, int /*Part*/) { return false; }
    virtual bool KinetostatikBearbeiten(TSknDocForm &) { return false; }
    // -1 delete, 0 new task, 1 ... 5 the task's parts. True when the task changed.
    virtual bool OptAufgabeBearbeiten(TSknDocForm &, int /*Part*/) { return false; }
    // The analysis with its progress window; false when there is none (the document then runs it
    // without one).
    virtual bool AnalyseMitFenster(TSknDocForm &, bool /*AutoClose*/) { return false; }
    // The schematic window of the document: shown, or created; it follows the document by
    // itself from then on (caption, binding, its close with the document).
    virtual void ShowSchema(TSknDocForm &) {}
    // Result tables: drive quantities 1, 2, drive force 3; transmission quantities; guidance
    // quantity q of point code; pole windows (mode 1 coordinates, 2 sequence); actual values.
    virtual void AntriebsTabelle(TSknDocForm &, int /*Kind*/) {}
    virtual void UeGroessenTabelle(TSknDocForm &) {}
    virtual void FGroessenTabelle(TSknDocForm &, int /*Groesse*/, int /*PunktCode*/) {}
    virtual void PolFenster(TSknDocForm &, int /*Mode*/) {}
    virtual void IstWerteTabelle(TSknDocForm &) {}
    // The external optimisation of the document.
    virtual void OptiStart(TSknDocForm &) {}
};

class ISknDocFrame {
public:
    virtual ~ISknDocFrame() = default;
    // The owner of the document's dialogs and the area its windows open in.
    virtual QWidget *DialogOwner() = 0;
    virtual QMdiArea *MdiArea() const = 0;
    // The window the document registers under in the frame's tree.
    virtual TMdiWindow *MdiParent() = 0;
    virtual int NextProjectNumber() = 0;
    virtual void AddRecentFile(const QString &FileName) = 0;
    virtual void DocFormGone(TSknDocForm *DocForm) = 0;
    // The close question of a modified document.
    virtual TSchliessAntwort CloseQuestion(const QString &Caption) = 0;
    virtual ISknDocBefehle &DocBefehle() = 0;
    // The program's settings and program-wide values, handed to the frame at the start.
    virtual TSKNPreferences &Prefs() = 0;
    virtual TSelkanGlobals &Globals() = 0;
};
