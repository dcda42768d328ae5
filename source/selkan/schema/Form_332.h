#pragma once
// Choice of a point and a quantity for the result tables of the document window.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QPushButton;
struct TGetriebeDaten;

class TForm332 : public QDialog {
    Q_OBJECT
public:
    TForm332(QWidget *Owner, const TGetriebeDaten &Doc, int PunktCode);
    QComboBox *GroesseBox() const { return FGroesseBox; }
    QComboBox *PunktBox() const { return FPunktBox; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *AbbruchButton() const { return FAbbruch; }
    int PunktCode() const { return FPunktCode; }
    // 0 coordinates and plane angle, 1 velocity, 2 acceleration.
    int Groesse() const;

private:
    QComboBox *FGroesseBox, *FPunktBox;
    QPushButton *FOk, *FAbbruch;
    std::vector<std::pair<int, std::string>> FPunkte;
    int FPunktCode;
};

// Ok when the dialog closes with OK; then PointCode and Quantity hold the choice. A point code
// that is not in the list starts at the output group's K.
void ShowFueGroessenDialog(QWidget *DocWindow, bool &Ok, int &PointCode, const TGetriebeDaten &Doc, int &Quantity);
