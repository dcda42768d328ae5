#pragma once
// The linkage input of a document window: the edit sequences and the external forces with the
// real dialogs. The document record and the windows are handed in; nothing here looks for an
// active window.
#include <functional>
#include <string>

#include "selkan/engine/GetriebeBearbeiten.h"

class QWidget;

// The dialogs of the edit sequences, shown modally over Owner.
class TSelkanDialoge : public TGetriebeDialoge {
public:
    explicit TSelkanDialoge(QWidget *Owner, std::function<void(TDokZustand)> Zustand = {})
        : FOwner(Owner), FZustand(std::move(Zustand))
    {
    }
    bool Antriebsmoeglichkeiten(int &Antrieb) override;
    bool ErsterDGB(int &Typ, int Antrieb) override;
    bool WeitereDGB(int &Anzahl) override;
    bool WeitererDGB(int &Typ, int Antrieb, int Gruppe) override;
    bool Kopplungswahl(int &Punkt, TKopplungArt Art, int Gruppe, const TBelegtePunkte &Belegt, int Antrieb) override;
    bool StrukturKorrekt() override;
    void StrukturAnzeigen(const TGetriebeStruktur &S, int Element) override;
    bool Antriebssteuerung(uint8_t &Modus, int Antrieb, bool &KonstanteUebersetzung, TAntriebSteuerung &C) override;
    bool Antriebspolynom(double &Intervall, double &Lage, double &Geschw, double &Beschl, int Antrieb) override;
    bool KonstanteUebersetzung(double &Startwinkel, double &Uebersetzung) override;
    bool Antriebsgroessen(TAntriebsgroessenEingabe &E) override;
    bool AbmessungenAntrieb(TAntriebAbm &Rec, int Mode, int Kind) override;
    bool AbmessungenDGB(TDGBAbm &Rec, int Antrieb, int Typ, int Nummer) override;
    bool AbmessungenAendern(uint16_t &Teile, int Gruppen) override;
    void Fehler(const std::string &Text) override;
    void StrukturbildZeigen(bool Zeigen) override;
    void Information(const std::string &Text) override;
    void Zustand(TDokZustand Z) override;

private:
    QWidget *FOwner;
    std::function<void(TDokZustand)> FZustand;
};

extern const char *const StrukturKorrektFrage;

// "Neu..." (Teil 0), "Getriebestruktur..." (1), "Antriebssteuerung..." (2), "Abmessungen..." (3),
// structure and everything after it (5), one element's dimensions (100 + i). Ok: the document was
// changed (a new one accepted). Zustand receives the document's analysis state (Geaendert when a
// change is committed).
void GetriebeDatenBearbeiten(TGetriebeDaten &D, QWidget *MainForm, QWidget *DocForm, bool &Ok, int Teil,
                             const std::function<void(TDokZustand)> &Zustand = {});
