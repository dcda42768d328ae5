#pragma once
// Close question of a modified extern project.
#include "vortan/fmPrjFrageForm.h"

#include <memory>

namespace Ui { class TPrjCloseForm2; }

// Execute: 0 cancelled, 1 "&Nein", 2 "&Ja".
class TPrjCloseForm2 : public TPrjFrageForm
{
    Q_OBJECT
public:
    explicit TPrjCloseForm2(QWidget *Parent = nullptr);
    ~TPrjCloseForm2() override;
    Ui::TPrjCloseForm2 *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjCloseForm2> FUi;
};
