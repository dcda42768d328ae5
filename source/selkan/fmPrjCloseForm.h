#pragma once
// "Projekt schließen": how a modified project ends. One window serves every document window.
#include <QDialog>

namespace Ui { class TPrjCloseForm; }

class TPrjCloseForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrjCloseForm(QWidget *Parent = nullptr);
    ~TPrjCloseForm() override;
    // 0 cancelled, 1 "&Nicht speichern", 2 "Datei &speichern", 3 "Datei speichern &unter ...".
    int Execute(const QString &Caption);
    Ui::TPrjCloseForm *ui() const { return FUi; }

private:
    Ui::TPrjCloseForm *FUi;
};
