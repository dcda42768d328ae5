#pragma once
// The dialogs of the synthesis task input (class, catalogue, variable vector with its selection,
// bounds, µ_min) and the task commands of a document window running them.
#include <QDialog>

#include <memory>
#include <vector>

#include "selkan/engine/OptAufgabeEingabe.h"

class QListWidget;
class QTableWidget;
class TGridExtender;
namespace Ui {
class TEingabeSynthAufgabeForm;
class TEingabeMueMinForm;
class TEditVarVektorForm;
class TSelectVarForm;
class TEingabeSchrankenForm;
class TEingabeFoKatForm;
}

// The modal result of "&Abbruch" in the steps that repeat.
constexpr int ModalAbort = 3;
TModalErgebnis ModalErgebnis(int DialogResult);
// A message with "\r\n" or a lone "\r" as line breaks, as a message box shows it.
QString AufgabeMeldung(const std::string &Text);

class TEingabeSynthAufgabeForm : public QDialog {
    Q_OBJECT
public:
    TEingabeSynthAufgabeForm(QWidget *Owner, int Klasse);
    ~TEingabeSynthAufgabeForm() override;
    uint16_t Auswahl() const { return FAuswahl; }
    int Klasse() const { return SynthAufgabeKlasse(FAuswahl); }

private:
    void Anzeigen();
    void Bit(int Nummer, bool Setzen);
    std::unique_ptr<Ui::TEingabeSynthAufgabeForm> ui;
    uint16_t FAuswahl = 0;
    bool FSetting = false;
};

class TEingabeMueMinForm : public QDialog {
    Q_OBJECT
public:
    TEingabeMueMinForm(QWidget *Owner, bool Restriktion, double MueMin);
    ~TEingabeMueMinForm() override;
    double MueMin() const;
    bool Restriktion() const;

protected:
    void keyPressEvent(QKeyEvent *E) override;

private:
    void OkClick();
    std::unique_ptr<Ui::TEingabeMueMinForm> ui;
};

class TEditVarVektorForm : public QDialog {
    Q_OBJECT
public:
    TEditVarVektorForm(QWidget *Owner, const TVariablenRegister &R, const TVarVektor &V);
    ~TEditVarVektorForm() override;
    const TVarVektor &Vektor() const { return FVektor; }
    QListWidget *List() const;
    void Hinzufuegen();
    void Entfernen();
    void AllesLoeschen();
    void Verschieben(int Richtung);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Fuellen(int Aktuell);
    void Aktualisieren();
    std::unique_ptr<Ui::TEditVarVektorForm> ui;
    std::unique_ptr<TVariablenRegister> FRegister;
    TVarVektor FVektor;
};

class TSelectVarForm : public QDialog {
    Q_OBJECT
public:
    TSelectVarForm(QWidget *Owner, const TVariablenRegister &R, const TVarVektor &V);
    ~TSelectVarForm() override;
    const std::vector<uint16_t> &Auswahl() const { return FAuswahl; }
    QListWidget *Liste(int Seite) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SeiteZeigen(int Seite);
    void Sammeln();
    void AntriebRegel();
    std::unique_ptr<Ui::TSelectVarForm> ui;
    std::vector<uint16_t> FAuswahl;
    bool FRegelAktiv = false;
};

class TEingabeSchrankenForm : public QDialog {
    Q_OBJECT
public:
    TEingabeSchrankenForm(QWidget *Owner, const TSchrankenDaten &S);
    ~TEingabeSchrankenForm() override;
    const TSchrankenDaten &Daten() const { return *FDaten; }
    QTableWidget *Grid() const;

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    void OkClick();
    std::unique_ptr<Ui::TEingabeSchrankenForm> ui;
    std::unique_ptr<TSchrankenDaten> FDaten;
    std::unique_ptr<TGridExtender> FExt;
};

class TEingabeFoKatForm : public QDialog {
    Q_OBJECT
public:
    // Texte: the position texts of the document being edited.
    TEingabeFoKatForm(QWidget *Owner, const TFoKatEingabe &E, const std::vector<std::string> &Texte);
    ~TEingabeFoKatForm() override;
    const TFoKatEingabe &Daten() const { return *FDaten; }
    QTableWidget *Grid() const;
    TGridExtender &Extender() const { return *FExt; }
    void Verteilen();

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    void OkClick();
    std::unique_ptr<Ui::TEingabeFoKatForm> ui;
    std::unique_ptr<TFoKatEingabe> FDaten;
    std::vector<std::string> FTexte;
    std::vector<TFoKatSpalte> FSpalten;
    std::unique_ptr<TGridExtender> FExt;
};

bool SynthAufgabeDialog(QWidget *MainForm, int &Klasse);
TModalErgebnis MueMinDialog(QWidget *MainForm, bool &Restriktion, double &MueMin);
// The catalogue grid on a copy of E; on OK E takes the tables of rows 1 … count.
void ShowFoKatDialog(QWidget *MainForm, bool &Ok, TFoKatEingabe &E, const TGetriebeDaten &D);
TModalErgebnis ShowEditVarVektorDialog(QWidget *MainForm, bool &Ok, const TVariablenRegister &R, TVarVektor &V);
// Ok with the chosen identifiers in Ergebnis (emptied first).
void ShowSelectVarDialog(QWidget *Owner, bool &Ok, const TVarVektor &V, std::vector<uint16_t> &Ergebnis,
                         const TVariablenRegister &R);
// Not shown (Keins) for a count of 0; on OK the bounds come back, 0 beyond the count.
TModalErgebnis ShowSchrankenDialog(QWidget *MainForm, bool &Ok, TSchrankenDaten &S);

// The dialogs of the task input over Owner.
class TSelkanAufgabeDialoge : public TAufgabeDialoge {
public:
    explicit TSelkanAufgabeDialoge(QWidget *Owner) : FOwner(Owner) {}
    bool SynthAufgabe(int &Klasse) override;
    bool Forderungskatalog(TFoKatEingabe &E, const TGetriebeDaten &D) override;
    TModalErgebnis Variablenvektor(const TVariablenRegister &R, TVarVektor &V) override;
    TModalErgebnis Schranken(TSchrankenDaten &S) override;
    TModalErgebnis MueMin(bool &Restriktion, double &MueMin) override;
    bool AbbruchBestaetigen() override;

private:
    QWidget *FOwner;
};

// Part −1 … 5 of the task of D with the real dialogs.
void OptAufgabeBearbeiten(TGetriebeDaten &D, QWidget *MainForm, bool &Changed, int Part);
