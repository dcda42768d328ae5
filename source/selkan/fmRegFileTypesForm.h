#pragma once
// The question at start whether the suite's file types should open with its programs.
#include <QDialog>

namespace Ui { class TRegFileTypesForm; }

class TRegFileTypesForm : public QDialog {
    Q_OBJECT
public:
    enum { Yes = 2, No = 3, Cancel = 0 };
    explicit TRegFileTypesForm(QWidget *Parent = nullptr);
    ~TRegFileTypesForm() override;
    Ui::TRegFileTypesForm *ui() const { return FUi; }

private:
    Ui::TRegFileTypesForm *FUi;
};

class TSKNPreferences;

// Shows the question; Yes registers the types; any answer but Cancel stores the check box in
// Global/AskFileRegistration of Prefs. Returns the answer.
int AskFileRegistration(QWidget *Owner, TSKNPreferences &Prefs);
