#pragma once
// The colour legend "Farben": the value that belongs to each of the 11 colour steps.
#include <QDialog>

#include <memory>

namespace Ui {
class TIsoColorForm;
}
class QLabel;

class TIsoColorForm : public QDialog {
    Q_OBJECT
public:
    // Range = the value minimum and maximum, Alpha the colour exponent; shown modally by the caller.
    TIsoColorForm(QWidget *Owner, double Min, double Max, double Alpha);
    ~TIsoColorForm() override;

    // Swatch and label of step K (1 ... 11).
    QLabel *Swatch(int K) const;
    QLabel *ValueLabel(int K) const;

    static constexpr int HelpContext = 522600;

private:
    std::unique_ptr<Ui::TIsoColorForm> FUi;
};
