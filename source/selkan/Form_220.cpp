/*
 * Lets the user pick the number of the current output group in a spin box limited to 1 … Count,
 * with Count capped at 6. "+" and "-" keys step the value.
 */
#include "selkan/Form_220.h"

#include "ui_Form_220.h"

#include <QKeyEvent>

TForm220::TForm220(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TForm220)
{
    FUi->setupUi(this);
    FUi->SpinEdit1->installEventFilter(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

TForm220::~TForm220() { delete FUi; }

// "+" and "-" step within the range; the spin box keeps its value inside it.
bool TForm220::eventFilter(QObject *O, QEvent *E)
{
    // Compares key text, not key codes, so both the main and the keypad "+" and "-" are caught.
    if (O == FUi->SpinEdit1 && E->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(E);
        if (k->text() == QLatin1String("+") || k->text() == QLatin1String("-")) {
            FUi->SpinEdit1->stepBy(k->text() == QLatin1String("+") ? 1 : -1);
            // Returning true consumes the key, so the character never reaches the spin box's text.
            return true;
        }
    }
    return QDialog::eventFilter(O, E);
}

void ShowAktDGBDialog(QWidget *DocForm, bool &Ok, int &Index, int Count)
{
    if (Count <= 1) {
        Index = 1;
        Ok = true;
        return;
    }
    if (Count > 6) Count = 6;
    TForm220 f(DocForm);
    f.ui()->SpinEdit1->setRange(1, Count);
    // An Index outside 1 … Count starts at Count, so Index 0 with Count 4 shows 4. A cancel leaves
    // Index unchanged.
    f.ui()->SpinEdit1->setValue(Index <= 0 || Index > Count ? Count : Index);
    Ok = f.exec() == QDialog::Accepted;
    if (Ok) Index = f.ui()->SpinEdit1->value();
}
