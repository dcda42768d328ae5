/*
 * Connects the engine's dialog interface to the Qt dialogs. Each override starts a local Ok at
 * false, passes it with the caller's references to the matching Show function over FOwner, and
 * returns it, so the engine sees true only when the user confirmed, and only then do the
 * references hold new values. Where one engine call covers several dialogs, the drive type or the
 * coupling kind picks the variant. GetriebeDatenBearbeiten builds one such adapter per edit, runs
 * the engine's edit sequence with it, and turns a thrown std::exception into an error message.
 */
#include "selkan/GetriebeEingabe.h"

#include "selkan/AbmessungDialoge.h"
#include "selkan/AntriebDialoge.h"
#include "selkan/EingabeHilfe.h"
#include "selkan/GetrStrukturDialoge.h"
#include "selkan/fmForm260.h"
#include "shared/ui/Tools1Ui.h"

const char *const StrukturKorrektFrage = "Ist die eingegebene Struktur korrekt?";

bool TSelkanDialoge::Antriebsmoeglichkeiten(int &Antrieb)
{
    bool Ok = false;
    ShowAntriebsmoeglichkeitenDialog(FOwner, Ok, Antrieb);
    return Ok;
}

bool TSelkanDialoge::ErsterDGB(int &Typ, int Antrieb)
{
    bool Ok = false;
    // Kulisse and Kreuzstein share the _P dialog and ZweiKurbeln uses the _Z dialog; every other
    // drive value, unknown ones included, gets the general dialog.
    if (Antrieb == Antriebsart::Kulisse || Antrieb == Antriebsart::Kreuzstein)
        ShowErsterDGBDialog_P(FOwner, Ok, Typ);
    else if (Antrieb == Antriebsart::ZweiKurbeln)
        ShowErsterDGBDialog_Z(FOwner, Ok, Typ);
    else
        ShowErsterDGBDialog(FOwner, Ok, Typ);
    return Ok;
}

bool TSelkanDialoge::WeitereDGB(int &Anzahl)
{
    bool Ok = false;
    ShowWeitereDGBDialog(FOwner, Ok, Anzahl);
    return Ok;
}

bool TSelkanDialoge::WeitererDGB(int &Typ, int Antrieb, int Gruppe)
{
    bool Ok = false;
    ShowWeitererDGBDialog(FOwner, Ok, Typ, Antrieb, Gruppe);
    return Ok;
}

bool TSelkanDialoge::Kopplungswahl(int &Punkt, TKopplungArt Art, int Gruppe, const TBelegtePunkte &Belegt, int Antrieb)
{
    bool Ok = false;
    // Einpunktig gets the single-point dialog and Erster the Z1 dialog; any other kind falls to
    // the Z2 dialog.
    if (Art == TKopplungArt::Einpunktig)
        ShowKopplungswahlDialog(FOwner, Ok, Punkt, Gruppe, Belegt, Antrieb);
    else if (Art == TKopplungArt::Erster)
        ShowKopplungswahlDialogZ1(FOwner, Ok, Punkt, Gruppe, Belegt, Antrieb);
    else
        ShowKopplungswahlDialogZ2(FOwner, Ok, Punkt, Gruppe, Belegt, Antrieb);
    return Ok;
}

bool TSelkanDialoge::StrukturKorrekt()
{
    // The user has just checked the summary: Return goes on.
    return ConfirmYesNo(Q(StrukturKorrektFrage), true);
}

void TSelkanDialoge::StrukturAnzeigen(const TGetriebeStruktur &S, int Element)
{
    UpdateGetriebestrukturForm(S, Element);
}

bool TSelkanDialoge::Antriebssteuerung(uint8_t &Modus, int Antrieb, bool &KonstanteUebersetzung, TAntriebSteuerung &C)
{
    bool Ok = false;
    ShowAntriebssteuerungDialog(FOwner, Ok, Modus, Antrieb, KonstanteUebersetzung, C);
    return Ok;
}

bool TSelkanDialoge::Antriebspolynom(double &Intervall, double &Lage, double &Geschw, double &Beschl, int Antrieb)
{
    bool Ok = false;
    ShowAntriebspolynomDialog(FOwner, Ok, Intervall, Lage, Geschw, Beschl, Antrieb);
    return Ok;
}

bool TSelkanDialoge::KonstanteUebersetzung(double &Startwinkel, double &Uebersetzung)
{
    bool Ok = false;
    ShowKonstanteUebersetzungDialog(FOwner, Ok, Startwinkel, Uebersetzung);
    return Ok;
}

bool TSelkanDialoge::Antriebsgroessen(TAntriebsgroessenEingabe &E)
{
    bool Ok = false;
    ShowAntriebsgroessenDialog(FOwner, Ok, E);
    return Ok;
}

bool TSelkanDialoge::AbmessungenAntrieb(TAntriebAbm &Rec, int Mode, int Kind)
{
    bool Ok = false;
    ShowAbmessungenAntriebDialog(FOwner, Ok, Rec, Mode, Kind);
    return Ok;
}

bool TSelkanDialoge::AbmessungenDGB(TDGBAbm &Rec, int Antrieb, int Typ, int Nummer)
{
    bool Ok = false;
    ShowAbmessungenDGBDialog(FOwner, Ok, Rec, Antrieb, Typ, Nummer);
    return Ok;
}

bool TSelkanDialoge::AbmessungenAendern(uint16_t &Teile, int Gruppen)
{
    bool Ok = false;
    ShowAbmessungenAendernDialog(FOwner, Ok, Teile, Gruppen);
    return Ok;
}

void TSelkanDialoge::Fehler(const std::string &Text)
{
    ErrorMessage(MeldungText(Text));
}

void TSelkanDialoge::StrukturbildZeigen(bool Zeigen)
{
    ShowGetriebestrukturForm(FOwner, Zeigen);
}

void TSelkanDialoge::Information(const std::string &Text)
{
    InfoMessage(MeldungText(Text));
}

void TSelkanDialoge::Zustand(TDokZustand Z)
{
    // An empty std::function, the constructor's default, is skipped, so without a callback the
    // state report is dropped instead of throwing std::bad_function_call.
    if (FZustand) FZustand(Z);
}

void GetriebeDatenBearbeiten(TGetriebeDaten &D, QWidget *MainForm, QWidget *DocForm, bool &Ok, int Teil,
                             const std::function<void(TDokZustand)> &Zustand)
{
    // Cleared first, so Ok reads false unless the sequence itself reports a change.
    Ok = false;
    // The main window owns the dialogs when there is one; DocForm is used only when MainForm is
    // null.
    TSelkanDialoge Dlg(MainForm ? MainForm : DocForm, Zustand);
    try {
        GetriebeDatenBearbeiten(D, Dlg, Ok, Teil);
    } catch (const std::exception &) {
        // Only an allocation can fail here; the document keeps what was committed.
        ShowGetriebestrukturForm(nullptr, false);
        ErrorMessage(QStringLiteral("Nicht genügend Speicher für die Eingabe."));
    }
}
