#pragma once
// Close question of a modified formula project.
#include <QDialog>
#include <memory>

namespace Ui { class TPrjCloseForm1; }

class TPrjCloseForm1 : public QDialog
{
    Q_OBJECT
public:
    explicit TPrjCloseForm1(QWidget *Parent = nullptr);
    ~TPrjCloseForm1() override;
    // 0 cancelled, 1 "&Nicht speichern", 2 "Datei &speichern", 3 "Datei speichern &unter ...".
    int Execute(const QString &Caption);
    Ui::TPrjCloseForm1 *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjCloseForm1> FUi;
};
