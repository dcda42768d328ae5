#pragma once
// The dialogs of the drive control input and the even distribution of values in a grid column.
#include <QDialog>

#include <memory>
#include <span>

#include "selkan/engine/AntriebEingabe.h"

class QTableWidget;
class TGridExtender;
namespace Ui {
class TRangeFillForm;
class TEingabeAntriebsgroessenForm;
}

// Writes V's rows into column Col of a bound grid as if typed, then selects its first row again.
void GridWerteVerteilen(TGridExtender &Grid, int Col, const TVerteilung &V);

// "Werte gleichmässig verteilen": two rows (From, To) with their row numbers and values.
class TRangeFillForm : public QDialog {
    Q_OBJECT
public:
    TRangeFillForm(QWidget *Owner, std::span<const double> Column, int From, int To);
    ~TRangeFillForm() override;
    QTableWidget *Grid() const;
    // The texts of row 0 (From) or 1 (To), column 0 number, 1 value.
    QString CellText(int Row, int Col) const;

private:
    void RowEdited(int Row, int Col);
    std::unique_ptr<Ui::TRangeFillForm> ui;
    std::vector<double> FColumn;
    bool FSetting = false;
};

// Opens the range dialog on a column; true with V when it closed with OK and both rows and values
// parse (a value or row that does not parse cancels the distribution).
bool ShowRangeFillDialog(QWidget *Owner, std::span<const double> Column, int From, int To, TVerteilung &V);

// The value grid of one drive.
class TEingabeAntriebsgroessenForm : public QDialog {
    Q_OBJECT
public:
    TEingabeAntriebsgroessenForm(QWidget *Owner, const TAntriebsgroessenEingabe &E);
    ~TEingabeAntriebsgroessenForm() override;
    const TAntriebsgroessenEingabe &Daten() const { return *FDaten; }
    QTableWidget *Grid() const;
    TGridExtender &Extender() const { return *FExt; }
    void Verteilen();

protected:
    void resizeEvent(QResizeEvent *E) override;
    void showEvent(QShowEvent *E) override;

private:
    void OkClick();
    void PanelHoeheAnpassen();
    std::unique_ptr<Ui::TEingabeAntriebsgroessenForm> ui;
    std::unique_ptr<TAntriebsgroessenEingabe> FDaten;
    std::unique_ptr<TGridExtender> FExt;
};

void ShowAntriebssteuerungDialog(QWidget *MainForm, bool &Ok, uint8_t &Modus, int DriveType, bool &KonstanteUebersetzung,
                                 TAntriebSteuerung &DriveControl);
void ShowAntriebspolynomDialog(QWidget *MainForm, bool &Ok, double &Intervall, double &StartPosition,
                               double &StartVelocity, double &Acceleration, int DriveType);
void ShowKonstanteUebersetzungDialog(QWidget *MainForm, bool &Ok, double &StartAngle2, double &Ratio);
// The value grid on a filled working record; on OK the record takes the grid's values.
void ShowAntriebsgroessenDialog(QWidget *MainForm, bool &Ok, TAntriebsgroessenEingabe &E);
void ShowAntriebsgroessenHilfe(QWidget *Owner);
