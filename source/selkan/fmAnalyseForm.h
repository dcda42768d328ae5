#pragma once
// The analysis progress window: runs the position analysis one element per step in a modal
// window that stays responsive, with the position scale, marks, percentage and element rows.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

struct TGetriebeDaten;
namespace Ui {
class TAnalyseForm;
}
class TAnalyseForm;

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
    TAnalyseForm(QWidget *Owner, bool AutoClose, TGetriebeDaten &Document, bool PolAnalyse = false);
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
    void ButtonClick();

    std::unique_ptr<Ui::TAnalyseForm> ui;
    TGetriebeDaten &FDoc;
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

// Runs the analysis of a document with valid data in the progress window, then completes the
// poles and the actual values of the synthesis task. Zustand gets the document window's state:
// 2 while running, then 4 when the analysis is valid, else 3.
void AnalyseAusfuehrenMitFenster(TGetriebeDaten &D, QWidget *DocForm, bool AutoClose, bool PolAnalyse = false,
                                 const std::function<void(int)> &Zustand = {});
