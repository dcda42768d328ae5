#pragma once
// About box of both main programs; caption and name follow the running executable.
#include <QDialog>

namespace Ui { class TProgInfoForm; }

class TProgInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgInfoForm(QWidget *Parent = nullptr, const QString &ExeBaseName = QString());
    ~TProgInfoForm() override;
    Ui::TProgInfoForm *ui() const { return FUi; }

private:
    Ui::TProgInfoForm *FUi;
};

void ShowProgInfo(QWidget *Owner);
