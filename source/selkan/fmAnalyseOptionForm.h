#pragma once
// "Analyseoptionen": the program-wide switches for poles and automatic analysis.
#include <QDialog>

namespace Ui { class TAnalyseOptionForm; }

class TAnalyseOptionForm : public QDialog {
    Q_OBJECT
public:
    explicit TAnalyseOptionForm(QWidget *Parent = nullptr);
    ~TAnalyseOptionForm() override;
    Ui::TAnalyseOptionForm *ui() const { return FUi; }

private:
    Ui::TAnalyseOptionForm *FUi;
};

struct TSelkanGlobals;

// Shows the switches of Globals; OK writes them back.
void ShowAnalyseOptionenDialog(QWidget *MainWindow, TSelkanGlobals &Globals, bool &Ok);
