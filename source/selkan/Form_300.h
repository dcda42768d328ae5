#pragma once
// The modal result windows of a document: the output window of a value table, the two pole
// windows and the position choice in front of them. Their lines come from the value-table
// engine; the windows draw them in the columns of a header.
#include "selkan/engine/WerteTabelle.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TNewHeader;
struct TGetriebeDaten;
struct TPolTabelle;

// How the windows print a text file: the print file, the printout of a written file and the
// message when the file could not be written.
struct TTextDruck {
    std::string DateiName;
    std::function<bool(QWidget *, const QString &)> Drucken;
    std::function<void(QWidget *)> FehlerMelden;
};
// The program's print file and printer; a test sets its own.
TTextDruck &SelkanTextDruck();

// A header over an owner-drawn list: each line's fields ("|"-separated) are centred in their
// header sections, clipped 4 pixels inside, with two grey lines between sections.
class TTabellenListe : public QWidget {
    Q_OBJECT
public:
    explicit TTabellenListe(bool Nummern, QWidget *Parent = nullptr);
    TNewHeader *Header() const { return FHeader; }
    QListWidget *Liste() const { return FListe; }
    void SetZeilen(const QStringList &Zeilen);
    // The fields of a line as drawn, section by section (the row number first with Nummern).
    QStringList Felder(int Zeile) const;
    // Sizes the header sections to the new width.
    std::function<void(int Width)> OnResize;

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    TNewHeader *FHeader;
    QListWidget *FListe;
    bool FNummern;
};

// Output window of a value table with "Drucken", "Schließen" and the minimum-angle panel.
class TForm300 : public QDialog {
    Q_OBJECT
public:
    TForm300(QWidget *Owner, const TTabelleV1 &Table, int GST, double MinWinkel);
    TTabellenListe *Tabelle() const { return FTabelle; }
    QLabel *MueMinPanel() const { return FMueMin; }
    QPushButton *DruckenButton() const { return FDrucken; }
    QPushButton *SchliessenButton() const { return FSchliessen; }
    // Writes the text table into the print file and prints it; false when it failed.
    bool Drucken();

private:
    void Spaltenbreiten(int W);
    const TTabelleV1 &FTable;
    TTabellenListe *FTabelle;
    QLabel *FMueMin;
    QPushButton *FDrucken, *FSchliessen;
};

// The two pole windows of one position: kind 1 coordinates, 2 construction order.
class TPolForm : public QDialog {
    Q_OBJECT
public:
    TPolForm(QWidget *Owner, const TPolTabelle &Pole, int Position, int Art);
    TTabellenListe *Tabelle() const { return FTabelle; }
    QPushButton *DruckenButton() const { return FDrucken; }
    bool Drucken();

private:
    void Spaltenbreiten(int W);
    const TPolTabelle &FPole;
    int FPosition, FArt;
    TTabellenListe *FTabelle;
    QPushButton *FDrucken, *FSchliessen;
};

// Shows the table modally when it has rows and columns; GST > 0 shows the minimum angle.
void ShowTabelle(QWidget *Owner, const TTabelleV1 &Table, int GST = 0, double MinWinkel = 0);
void ShowMomentanPolForm(QWidget *Owner, const TPolTabelle &Pole, int Position);
void ShowPolFolgeForm(QWidget *Owner, const TPolTabelle &Pole, int Position);
// Position choice "Eingabe GST" (mode 1 pole coordinates, 2 pole sequence); no dialog below two
// positions.
void ShowEingabeGSTDialog(QWidget *Owner, bool &Ok, int &Position, int Mode, int Count);

// The document window's commands: drive quantities (1, 2) and the drive force (3), the
// transmission quantities, guidance quantity q of a point code, the actual values, and the pole
// windows (mode 1 coordinates, 2 sequence) after the position choice, with the message for a
// position without the needed poles.
void AntriebsTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D, int Kind);
void UeGroessenTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D);
void FGroessenTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D, int q, int PunktCode);
void IstWerteTabelleZeigen(QWidget *Owner, const TGetriebeDaten &D);
void PolFensterZeigen(QWidget *Owner, const TGetriebeDaten &D, int Mode);
// The message text of a position without poles (mode 1) or without constructed ones (mode 2).
QString KeinePoleText(int Position, int Mode);
