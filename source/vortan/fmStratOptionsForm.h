#pragma once
// The strategy dialog: the program-wide parameters of the four strategies.
#include "vortan/engine/OptStrategy.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class TStratOptionsForm;
}
class QLineEdit;

// The main window's Monte Carlo points per box, which the dialog's "Modellierungszahl" edits.
struct TModNumber {
    uint16_t Base = 5;
    uint8_t Mode = 0;
    int32_t Number = 1000;
};

class TStratOptionsForm : public QDialog {
    Q_OBJECT
public:
    // Strategy: the main window's selected one (1 ... 5), whose page opens.
    TStratOptionsForm(QWidget *Owner, TStrategyParams &Params, int Strategy, TModNumber &ModNumber);
    ~TStratOptionsForm() override;

    void StandardNM();
    void StandardMC();
    void StandardHJ();
    void StandardGS();
    // Reads the fields into the parameters one by one; false at the first refused one.
    bool ReadFields();
    QLineEdit *Field(const char *Name) const;

private:
    struct TField {
        QLineEdit *Edit;
        QString Label;
        double *Real;      // or
        int16_t *Int16;    // or
        int32_t *Int32;
        double Standard;
        bool (*Valid)(double);
    };
    void Fill(const TField &F, double V);
    std::unique_ptr<Ui::TStratOptionsForm> ui;
    TStrategyParams &FParams;
    TModNumber &FModNumber;
    std::vector<TField> FFields; // in reading order
};

void ShowStratOptionsForm(QWidget *Owner, bool &Accepted, TStrategyParams &Params, int Strategy, TModNumber &ModNumber);
