#pragma once
// "Dateitypen registrieren" of the workbench (the same question as the main program asks).
#include <QDialog>
#include <memory>

namespace Ui { class TRegFileTypesForm; }
class TSKNPreferences;

class TRegFileTypesForm : public QDialog
{
    Q_OBJECT
public:
    // Modal results of the buttons.
    enum { Ja = 6, Nein = 7, Abbrechen = 3 };
    explicit TRegFileTypesForm(QWidget *Parent = nullptr);
    ~TRegFileTypesForm() override;
    Ui::TRegFileTypesForm *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TRegFileTypesForm> FUi;
};

// The document type counts as associated when its default handler is the main program in
// AppPath (ends with "/").
bool SknFileTypesAssociated(const QString &AppPath);

// The question at start: asked only when the types are not associated, the program has at most
// one parameter, it was not started for automation and Global/AskFileRegistration is "Ja".
// "Ja" registers all three types; every answer but "Abbrechen" stores the check box.
void AskFileRegistration(QWidget *Owner, TSKNPreferences &Prefs, int ParameterCount, bool Automation);
