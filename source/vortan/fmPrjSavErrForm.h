#pragma once
// The project file could not be written: retry, ignore or give up.
#include "vortan/fmPrjFrageForm.h"

#include <memory>

namespace Ui { class TPrjSavErrForm; }

// The answer of the question.
enum class TSpeicherFehlerAntwort : int {
    Abbrechen = 0,    // "&Abbrechen" or the box closed
    Ignorieren = 1,   // "&Ignorieren"
    Wiederholen = 2,  // "&Wiederholen"
};

class TPrjSavErrForm : public TPrjFrageForm
{
    Q_OBJECT
public:
    explicit TPrjSavErrForm(QWidget *Parent = nullptr);
    ~TPrjSavErrForm() override;
    TSpeicherFehlerAntwort Execute(const QString &Caption) { return TSpeicherFehlerAntwort(Frage(Caption)); }
    Ui::TPrjSavErrForm *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjSavErrForm> FUi;
};
