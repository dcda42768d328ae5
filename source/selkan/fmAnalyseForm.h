#pragma once
// The analysis progress window: runs the position analysis one element per step in a modal
// window that stays responsive, with the position scale, marks, percentage and element rows.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "selkan/dokument/SknDokument.h"

#include <array>
#include <functional>
#include <memory>

namespace Ui {
class TAnalyseForm;
}
class TAnalyseForm;
class QElapsedTimer;

// The drawing of the progress window.
class TAnalysePaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TAnalysePaintBox(QWidget *Parent = nullptr);
    void SetForm(TAnalyseForm *F) { FForm = F; }

    // Pixel geometry, public for the tests.
    static int TickX(int k, int Positions, int Width);
    static int MarkLeft(int k, int Positions, int Width);
    // 0 short, 1 long and numbered, −1 not drawn.
    static int TickKind(int k, int Positions);
    static QRect StatusRect(int Row, int Width);
    QRect MarkRect(int k) const;
    QRect BarRect() const;

protected:
    void paintEvent(QPaintEvent *E) override;

private:
    TAnalyseForm *FForm = nullptr;
};

class TAnalyseForm : public QDialog {
    Q_OBJECT
public:
    // The run the window drives: it gets the window's notice after every step and runs the
    // steps. Without one the window steps through the prepared run of Document.
    using TLauf = std::function<void(const TAnalyseWeiter &)>;
    TAnalyseForm(QWidget *Owner, bool AutoClose, TGetriebeDaten &Document, bool PolAnalyse = false, TLauf Lauf = {});
    ~TAnalyseForm() override;

    bool Running() const { return FRunning; }
    bool Painted() const { return FPainted; }
    // Ends the run after the current step (what "Stop" does).
    void RequestStop();
    TGetriebeDaten &Document() const { return FDoc; }
    int Positions() const { return FPositions; }
    const std::array<int, 7> &Codes() const { return FCodes; }
    void SetPainted() { FPainted = true; }
    QWidget *PaintBox() const;
    QString ButtonText() const;

protected:
    void showEvent(QShowEvent *E) override;
    void closeEvent(QCloseEvent *E) override;
    void reject() override;

private:
    void Run();
    // The step notice of a run; false stops it.
    bool NachSchritt(bool &Erster, QElapsedTimer &Uhr, const QPointer<TAnalyseForm> &Self);
    void ButtonClick();

    std::unique_ptr<Ui::TAnalyseForm> ui;
    TGetriebeDaten &FDoc;
    TLauf FLauf;
    int FPositions = 0;
    std::array<int, 7> FCodes{};
    bool FAutoClose = false;
    bool FPolAnalyse = false;
    bool FFirstActivation = true;
    bool FRunning = false;
    bool FStop = false;
    bool FPainted = false;
    bool FCloseAfterRun = false;
};

// Runs the analysis of a document with valid data in the progress window (see AnalyseLauf):
// Zustand gets the state, AnalyseLaeuft while running, then Analysiert when the analysis is valid,
// else Fehlerhaft.
void AnalyseAusfuehrenMitFenster(TGetriebeDaten &D, QWidget *DocForm, bool AutoClose, bool PolAnalyse = false,
                                 const std::function<void(TDokZustand)> &Zustand = {});
// The same for a document, which takes its state and tells its observers.
void AnalyseAusfuehrenMitFenster(TSknDokument &Dok, QWidget *DocForm, bool AutoClose, bool PolAnalyse);
