#pragma once
// "Drucker einstellen": page margins of the text printout and the printer's description.
#include "shared/SknPreferences.h"

#include <QDialog>

#include <array>

class QLineEdit;
namespace Ui { class TDruckerEinstellenForm; }

class TDruckerEinstellenForm : public QDialog {
    Q_OBJECT
public:
    explicit TDruckerEinstellenForm(QWidget *Parent = nullptr);
    ~TDruckerEinstellenForm() override;
    Ui::TDruckerEinstellenForm *ui() const { return FUi; }

    void SetMargins(const TPrintMargins &M);
    TPrintMargins Margins() const;
    // Reads an edit into its margin: a whole number from 0 that fits 16 bits and the page;
    // anything else is undone.
    void EditVerlassen(int Index);
    void BeschreibungZeigen();

protected:
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    Ui::TDruckerEinstellenForm *FUi;
    std::array<QLineEdit *, 4> FEdits{};
    std::array<int16_t, 4> FWerte{};
};

void ShowDruckerEinstellenDialog(QWidget *MainWindow, bool &Ok, TPrintMargins &Margins);
