#pragma once
// The start-vector dialog: X0 beside the read-only bounds.
#include "vortan/engine/VortanData.h"

#include <QDialog>

#include <array>
#include <memory>

namespace Ui {
class TInputXForm;
}
class TGridExtender;

class TInputXForm : public QDialog {
    Q_OBJECT
public:
    TInputXForm(QWidget *Owner, const double *X0, const double *Upper, const double *Lower, int N);
    ~TInputXForm() override;

    std::array<double, VortanMaxN> Lower{}, Upper{}, X0{};

private:
    void OkClicked();
    std::unique_ptr<Ui::TInputXForm> ui;
    TGridExtender *FExt;
};

// On OK the edited values go into X0 (Changed when one moved by 1e-12 or more; entries beyond N
// become 0).
void ShowInputXForm(QWidget *Owner, bool &Accepted, bool &Changed, double *X0, const double *Upper,
                    const double *Lower, int N);
