#pragma once
// The project file could not be written: retry, ignore or give up.
#include "vortan/fmPrjFrageForm.h"

#include <memory>

namespace Ui { class TPrjSavErrForm; }

// Execute: 0 "&Abbrechen" or closed, 1 "&Ignorieren", 2 "&Wiederholen".
class TPrjSavErrForm : public TPrjFrageForm
{
    Q_OBJECT
public:
    explicit TPrjSavErrForm(QWidget *Parent = nullptr);
    ~TPrjSavErrForm() override;
    Ui::TPrjSavErrForm *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjSavErrForm> FUi;
};
