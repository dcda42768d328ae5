#pragma once
// The bounds dialog: lower and upper bound of one variable.
#include <QDialog>

#include <memory>

namespace Ui {
class TEditBoundsForm;
}
class QLineEdit;

// Why a pair of bounds is refused.
enum class TBoundsCheck { Ok, LowerNotNumber, UpperNotNumber, LowerAboveUpper, TooClose };

// Reads both texts and checks the pair; Lower and Upper hold what was read.
TBoundsCheck CheckBoundsText(const std::string &LowerText, const std::string &UpperText, double &Lower, double &Upper);

class TEditBoundsForm : public QDialog {
    Q_OBJECT
public:
    // Index: 1-based number of the variable.
    TEditBoundsForm(QWidget *Owner, int Index, const QString &Name, double Lower, double Upper);
    ~TEditBoundsForm() override;

    double Lower() const { return FLower; }
    double Upper() const { return FUpper; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void OkClicked();
    std::unique_ptr<Ui::TEditBoundsForm> ui;
    int FIndex;
    double FLower, FUpper;
};

// True after OK, with the new bounds in Lower and Upper.
bool ShowEditBoundsForm(QWidget *Owner, int Index, const QString &Name, double &Lower, double &Upper);
