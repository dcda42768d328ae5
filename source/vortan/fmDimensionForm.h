#pragma once
// The dimension dialog: number of variables of a project, 2 ... 250.
#include <QDialog>

#include <memory>

namespace Ui {
class TDimensionForm;
}

class TDimensionForm : public QDialog {
    Q_OBJECT
public:
    TDimensionForm(QWidget *Owner, int N);
    ~TDimensionForm() override;
    int N() const;

private:
    std::unique_ptr<Ui::TDimensionForm> ui;
};

// On OK N := the value (2 ... 250) and Accepted := true.
void ShowDimensionDialog(QWidget *Owner, bool &Accepted, int &N);
