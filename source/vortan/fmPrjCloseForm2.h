#pragma once
// Close question of a modified extern project.
#include <QDialog>
#include <memory>

namespace Ui { class TPrjCloseForm2; }

class TPrjCloseForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TPrjCloseForm2(QWidget *Parent = nullptr);
    ~TPrjCloseForm2() override;
    // 0 cancelled, 1 "&Nein", 2 "&Ja".
    int Execute(const QString &Caption);
    Ui::TPrjCloseForm2 *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjCloseForm2> FUi;
};
