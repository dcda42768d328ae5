#pragma once
// "Datei-Info": author and five notes of a document.
#include <QDialog>

#include <array>

struct TDateiInfo;
class QLineEdit;
namespace Ui { class TFileInfoForm; }

class TFileInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileInfoForm(QWidget *Parent = nullptr);
    ~TFileInfoForm() override;
    Ui::TFileInfoForm *ui() const { return FUi; }
    const std::array<QLineEdit *, 6> &Edits() const { return FEdits; }

protected:
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    Ui::TFileInfoForm *FUi;
    std::array<QLineEdit *, 6> FEdits{};
};

// Info nullptr: empty edits and nothing stored. Changed tells whether a string was replaced.
void ShowFileInfoDialog(QWidget *DocForm, bool &Ok, bool &Changed, TDateiInfo *Info);
