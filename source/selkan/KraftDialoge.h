#pragma once
// The external forces input: the overview of the points of application (TForm700) and the value
// table of one point (TForm701) with its drawn table and overlay edit.
#include <QDialog>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "selkan/engine/KraftEingabe.h"

class QLineEdit;
struct TGetriebeDaten;
namespace Ui {
class TForm700;
class TForm701;
}
class TForm701;

class TKraftTabelle : public QWidget {
    Q_OBJECT
public:
    explicit TKraftTabelle(QWidget *Parent = nullptr);
    void SetForm(TForm701 *F) { FForm = F; }
    TForm701 *Form() const { return FForm; }
    static constexpr int KopfHoehe = 24;
    static constexpr int ZeilenHoehe = 23;
    static constexpr int GstBreite = 51;
    static constexpr int WertBreite = 115;
    // Column 0 holds the positions; rows count from 1.
    QRect ZellRect(int Spalte, int Zeile) const;
    QRect KopfRect(int Spalte) const;
    static QString KopfText(int Spalte);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *E) override;

private:
    TForm701 *FForm = nullptr;
};

class TForm701 : public QDialog {
    Q_OBJECT
public:
    TForm701(QWidget *Owner, const TKraftPunkt &P, int Gruppe, const std::string &Name, int n);
    ~TForm701() override;
    TKraftPunkt Punkt;  // the point's columns and flags, written back on OK
    TKraftTabelleNav Nav;
    QLineEdit *Editor() const { return FEditor; }
    double Wert(int Spalte, int Zeile) const;
    // Takes the editor's text into the current cell (error beep when it does not parse).
    void Uebernehmen();
    void Gehe(int Spalte, int Zeile);
    void Fuellen();
    void Verteilen();
    void SetTangential(bool An);
    void EditorPlatzieren();

protected:
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    std::unique_ptr<Ui::TForm701> ui;
    QLineEdit *FEditor = nullptr;
};

void ShowKraftTabelleDialog(QWidget *Owner, bool &Ok, TKraftPunkt &Point, int GroupNumber, const std::string &Name,
                            int n);

class TForm700 : public QDialog {
    Q_OBJECT
public:
    TForm700(QWidget *Owner, const TAeussereKraefte &F, const TAnalyseDaten &R);
    ~TForm700() override;
    TKraftArbeitskopie &Kopie() { return *FKopie; }
    // Opens the value table of point j (the overview hides meanwhile); false on Cancel.
    bool TabelleOeffnen(int j);
    // Shows the overview modally until OK or Abbruch; the result code as exec() gives it.
    int Ausfuehren();

private:
    void Umschalten(int j, bool An);
    std::unique_ptr<Ui::TForm700> ui;
    std::unique_ptr<TKraftArbeitskopie> FKopie;
    bool FSetzen = false;
    // The application's focus notices that choose the default button; undone before the buttons
    // are destroyed, since the focus moves while they are.
    std::vector<QMetaObject::Connection> FFokus;
};

void ShowAeussereKraefteDialog(QWidget *DocForm, bool &Ok, TAeussereKraefte &Forces, bool &Changed,
                               const TAnalyseDaten &AnalysisData);
// The external forces of an analysed document; Ok when they changed (the document is then marked).
void KinetostatikBearbeiten(TGetriebeDaten &D, QWidget *DocForm, bool &Ok);
