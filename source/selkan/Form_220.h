#pragma once
// "Aktuellen DGB festlegen": number of the output group.
#include <QDialog>

namespace Ui { class TForm220; }

class TForm220 : public QDialog {
    Q_OBJECT
public:
    explicit TForm220(QWidget *Parent = nullptr);
    ~TForm220() override;
    Ui::TForm220 *ui() const { return FUi; }

protected:
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    Ui::TForm220 *FUi;
};

// Count <= 1: no dialog, Index 1 and Ok.
void ShowAktDGBDialog(QWidget *DocForm, bool &Ok, int &Index, int Count);
