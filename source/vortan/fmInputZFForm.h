#pragma once
// The problem dialog: objective f, auxiliary functions h1 ... h100, restriction functions
// g1 ... g150 and the bounds of the n variables, with built-in examples for n = 2 and n = 3 and a
// compile check before it accepts.
#include "vortan/engine/FoCompiler.h"
#include "vortan/engine/VortanData.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TInputZFForm;
}
class TGridExtender;

// Change bits of the problem dialog.
inline constexpr uint8_t zfFormulaChanged = 1;
inline constexpr uint8_t zfBoundsChanged = 2;
inline constexpr uint8_t zfHChanged = 4;
inline constexpr uint8_t zfGChanged = 8;

struct TZFExample {
    const char *Name;
    const char *F;
    std::array<double, 3> Lower, Upper;
};

// The built-in examples for n (only n = 2 and n = 3 have any).
std::vector<TZFExample> ZFExamples(int N);

class TInputZFForm : public QDialog {
    Q_OBJECT
public:
    TInputZFForm(QWidget *Owner, const TVortanData &Data, uint8_t DisplayFlag);
    ~TInputZFForm() override;

    // The working copies.
    std::string F;
    std::array<std::string, FoHCount> H;
    std::array<std::string, FoGCount> G;
    std::array<double, VortanMaxN> Lower{}, Upper{};
    uint8_t DisplayFlag = 0;

    void LoadExample(int Index);
    void ClearAll();
    int PageCount() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void showEvent(QShowEvent *E) override;

private:
    void ResetCopies();
    void ShowCopies();
    void MovePage(int Delta);
    void PageChanged(int Page);
    void OkClicked();
    void ExampleSelected();

    std::unique_ptr<Ui::TInputZFForm> ui;
    int FN;
    TFoCompilers_1 FCompilers;
    TGridExtender *FExtH, *FExtG, *FExtBounds;
    std::vector<TZFExample> FExamples;
    std::array<bool, 3> FVisited{};
    bool FActivated = false;
};

// Shows the problem dialog on Data. On OK the bounds and changed formulas are written back with
// their change bits; without KeepVectors X0 and X* start at the midpoints of the bounds.
void ShowInputZFForm(QWidget *Owner, bool &Accepted, uint8_t &DisplayFlag, bool KeepVectors, TVortanData &Data,
                     uint8_t &ChangeBits);
// The write-back of OK, without the dialog.
uint8_t InputZFWriteBack(const TInputZFForm &Form, bool KeepVectors, TVortanData &Data);
