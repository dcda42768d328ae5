#pragma once
// Close question of a modified extern project.
#include "vortan/fmPrjFrageForm.h"

#include <memory>

namespace Ui { class TPrjCloseForm2; }

// The answer: write the result back to SELKAN or not.
enum class TExternSchliessAntwort : int {
    Abbruch = 0,  // the project stays open
    Nein = 1,     // "&Nein"
    Ja = 2,       // "&Ja"
};

class TPrjCloseForm2 : public TPrjFrageForm
{
    Q_OBJECT
public:
    explicit TPrjCloseForm2(QWidget *Parent = nullptr);
    ~TPrjCloseForm2() override;
    TExternSchliessAntwort Execute(const QString &Caption) { return TExternSchliessAntwort(Frage(Caption)); }
    Ui::TPrjCloseForm2 *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjCloseForm2> FUi;
};
