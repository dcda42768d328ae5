#pragma once
// The project file could not be written: retry, ignore or give up.
#include <QDialog>
#include <memory>

namespace Ui { class TPrjSavErrForm; }

class TPrjSavErrForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrjSavErrForm(QWidget *Parent = nullptr);
    ~TPrjSavErrForm() override;
    // 0 "&Abbrechen" or closed, 1 "&Ignorieren", 2 "&Wiederholen".
    int Execute(const QString &Caption);
    Ui::TPrjSavErrForm *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjSavErrForm> FUi;
};
