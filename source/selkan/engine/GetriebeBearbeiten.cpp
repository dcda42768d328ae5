/*
 * Runs the edit sequences of a linkage document through TGetriebeDialoge: a new document, or an
 * edit of the structure, the drive control or the dimensions. An edit works on a heap scratch
 * copy. The copy is committed only when it differs from the document in structure, control or
 * dimensions, and that comparison alone decides the commit. AbmessungenEingeben asks for the drive
 * and then each group, and copies back only when all were confirmed. After a commit, the
 * optimisation register, external forces, analysis options and optimisation variables are adjusted
 * to the new structure.
 */
#include "selkan/engine/GetriebeBearbeiten.h"

#include <memory>

const char *const StrukturNichtBearbeitbarText =
    "Die eingegebene Getriebestruktur kann mit dieser SELKAN-Version noch nicht bearbeitet werden.";
const char *const KeineStrukturAenderungText = "Es wurden keine Änderungen an der\r\nGetriebestruktur vorgenommen!";
const char *const StellungenGeaendertText =
    "Sie haben die Anzahl der Getriebestellungen verändert!\n\r\n\r"
    "      Vor einer weiteren Optimierung ist zu überprüfen,\n\r"
    "      ob der Forderungskatalog angepasst werden muss.\n\r\n\r"
    "      Beim Speichern als Laufversion ist\n\r"
    "      die Optimierungsaufgabe zu löschen.";
const char *const StrukturGeaendertText =
    "Sie haben die Getriebestruktur verändert.\r\n"
    "Damit stehen u.U. konstruktive Größen oder Antriebsgrößen nicht mehr zur Verfügung.\r\n"
    "Bitte überprüfen Sie die Aktualität des Variablenvektors!";

// Edits drive record 1 through a copy, so a Cancel leaves A unchanged. Kurbel and Gleitstein use
// Mode 1 only with PunktH, and their H coordinates are zeroed when the structure has no PunktH.
// Kolben always uses Mode 0. Any other drive gets the error text.
bool AbmessungenAntriebBearbeiten(TAbmessungen &A, const TGetriebeStruktur &S, TAbmessungDialoge &Dlg)
{
    const int Mode = S.PunktH ? 1 : 0;
    TAntriebAbm &R = A.Antrieb[1];
    switch (S.Antrieb) {
    case Antriebsart::Kurbel:
    case Antriebsart::Gleitstein: {
        TAntriebAbm W = R;
        if (!Dlg.AbmessungenAntrieb(W, Mode, S.Antrieb)) return false;
        if (!S.PunktH) W.x2H = W.y2H = 0;
        R = W;
        return true;
    }
    case Antriebsart::Kolben: {
        TAntriebAbm W = R;
        if (!Dlg.AbmessungenAntrieb(W, 0, Antriebsart::Kolben)) return false;
        R = W;
        return true;
    }
    case Antriebsart::ZweiKurbeln: {
        // One record for both cranks: the second crank's pivot and length in xH0, yH0, rh.
        TAntriebAbm &R2 = A.Antrieb[2];
        TAntriebAbm W;
        W.xA0 = R.xA0;
        W.yA0 = R.yA0;
        W.r2 = R.r2;
        W.x2H = R.x2H;
        W.y2H = R.y2H;
        W.xH0 = R2.xA0;
        W.yH0 = R2.yA0;
        W.rh = R2.r2;
        // Set only for the dialog; bb is not copied back into either record.
        W.bb = 1;
        if (!Dlg.AbmessungenAntrieb(W, Mode, Antriebsart::ZweiKurbeln)) return false;
        R.xA0 = W.xA0;
        R.yA0 = W.yA0;
        R.r2 = W.r2;
        // The second crank never keeps an H point; the first keeps it only with PunktH.
        R.x2H = S.PunktH ? W.x2H : 0;
        R.y2H = S.PunktH ? W.y2H : 0;
        R2.xA0 = W.xH0;
        R2.yA0 = W.yH0;
        R2.r2 = W.rh;
        R2.x2H = R2.y2H = 0;
        return true;
    }
    default:
        Dlg.Fehler(StrukturNichtBearbeitbarText);
        return false;
    }
}

bool AbmessungenDGBBearbeiten(TAbmessungen &A, const TGetriebeStruktur &S, int Index, TAbmessungDialoge &Dlg)
{
    // An index outside 1 … MaxDGB gives type 0 instead of reading S.DGBTyp.
    const int Typ = (Index >= 1 && Index <= MaxDGB) ? S.DGBTyp[Index] : 0;
    // Only the analysed group types have a dimension input.
    if (Typ < DGBArt::RRR || Typ > DGBArt::ZRPR) {
        Dlg.Fehler(StrukturNichtBearbeitbarText);
        return false;
    }
    TDGBAbm W = A.DGB[Index];
    if (!Dlg.AbmessungenDGB(W, S.Antrieb, Typ, Index)) return false;
    A.DGB[Index] = W;
    return true;
}

// W starts initialised. A valid A is copied in as starting values but stays marked invalid until
// every step is confirmed. The drive comes first, then groups 1 … DGBAnzahl. The first Cancel or
// unsupported type returns false with A untouched.
bool AbmessungenEingeben(TAbmessungen &A, const TGetriebeStruktur &S, TAbmessungDialoge &Dlg)
{
    TAbmessungen W;
    AbmessungenInit(W);
    if (A.Gueltig) {
        AbmessungenCopy(W, &A);
        W.Gueltig = false;
    }
    if (!AbmessungenAntriebBearbeiten(W, S, Dlg)) return false;
    for (int i = 1; i <= S.DGBAnzahl && i <= MaxDGB; ++i)
        if (!AbmessungenDGBBearbeiten(W, S, i, Dlg)) return false;
    W.Gueltig = true;
    AbmessungenCopy(A, &W);
    return true;
}

namespace {

// Clears D and keeps the thumbnail on screen during the three steps. On failure D is cleared
// again, so no partly entered linkage remains. On success the document is marked valid and
// changed, Ok is set and the register is rebuilt.
void NeuesDokument(TGetriebeDaten &D, TGetriebeDialoge &Dlg, bool &Ok)
{
    GetriebeDatenClear(D);
    Dlg.StrukturbildZeigen(true);
    bool Changed = false;
    // A new document needs all three steps: a Cancel anywhere discards it.
    bool Angenommen = GetrStrukturEingeben(D.Struktur, Dlg, Changed);
    if (Angenommen) Angenommen = AntriebSteuerungBearbeiten(D.Steuerung, D.Struktur.Antrieb, Dlg, &D.Steuerung.GSTText);
    if (Angenommen) Angenommen = AbmessungenEingeben(D.Abmessungen, D.Struktur, Dlg);
    Dlg.StrukturbildZeigen(false);
    if (!Angenommen) {
        GetriebeDatenClear(D);
        return;
    }
    D.DatenGueltig = true;
    D.Geaendert = true;
    Ok = true;
    OptAufgabeRegisterAufbauen(D);
}

struct TScratch {
    TGetriebeStruktur Struktur;
    TAntriebSteuerung Steuerung;
    TAbmessungen Abmessungen;
};

}  // namespace

// Teil ≤ 0, or a document without valid data, starts a new document. Otherwise the three parts are
// copied into the scratch record, and GSTText is copied explicitly alongside them. TexteVorher
// catches texts the control dialog writes straight into D through the pointer passed below.
// GruppenVorher detects a reduced group count.
void GetriebeDatenBearbeiten(TGetriebeDaten &D, TGetriebeDialoge &Dlg, bool &Ok, int Teil)
{
    Ok = false;
    if (Teil <= 0 || !D.DatenGueltig) {
        NeuesDokument(D, Dlg, Ok);
        return;
    }
    auto W = std::make_unique<TScratch>();
    GetrStrukturInit(W->Struktur);
    AntriebSteuerungInit(W->Steuerung);
    AbmessungenInit(W->Abmessungen);
    GetrStrukturCopy(W->Struktur, &D.Struktur);
    AntriebSteuerungCopy(W->Steuerung, &D.Steuerung);
    W->Steuerung.GSTText = D.Steuerung.GSTText;
    AbmessungenCopy(W->Abmessungen, &D.Abmessungen);
    const TGstTexte TexteVorher = D.Steuerung.GSTText;
    const int GruppenVorher = D.Struktur.DGBAnzahl;

    bool StrukturGeaendert = false;
    bool ok = false;
    const bool MitStruktur = Teil == 1 || Teil == 5;
    if (MitStruktur) {
        Dlg.StrukturbildZeigen(true);
        ok = GetrStrukturEingeben(W->Struktur, Dlg, StrukturGeaendert);
        if (ok && !StrukturGeaendert) Dlg.Information(KeineStrukturAenderungText);
        // Resets the dimension records of groups above the scratch count, even after a Cancel. For
        // example, going from 4 groups to 2 empties records 3 … MaxDGB, so dropped groups leave no
        // records behind.
        for (int i = W->Struktur.DGBAnzahl + 1; i <= MaxDGB; ++i) W->Abmessungen.DGB[i] = TDGBAbm{};
    }
    // The control is edited for Teil 2, or after a confirmed structure that changed, or for Teil
    // 5. A changed position count with a defined task informs the user and resizes the requirement
    // catalogue.
    if (Teil == 2 || ((StrukturGeaendert || Teil == 5) && ok)) {
        const int Vorher = W->Steuerung.Stellungen;
        ok = AntriebSteuerungBearbeiten(W->Steuerung, W->Struktur.Antrieb, Dlg, &D.Steuerung.GSTText);
        if (ok && W->Steuerung.Stellungen != Vorher && OptAufgabeDefiniert(D.Aufgabe)) {
            Dlg.Information(StellungenGeaendertText);
            ForderungskatalogAnzahlSetzen(D.Aufgabe.Katalog, W->Steuerung.Stellungen);
        }
    }
    if ((StrukturGeaendert || Teil == 5) && ok) ok = AbmessungenEingeben(W->Abmessungen, W->Struktur, Dlg);
    // Teil 3 asks for a bit mask, and an empty selection counts as a Cancel. Teil 100 + i selects
    // element i alone, so 102 gives bit 2. The loop stops at the first failure or when no higher
    // bit is left. Example: Teile = 0b101 edits the drive, then group 2, and stops at i = 3.
    if (Teil == 3 || (Teil >= 100 && Teil <= 106)) {
        ok = true;
        uint16_t Teile = 0;
        if (Teil == 3)
            ok = Dlg.AbmessungenAendern(Teile, W->Struktur.DGBAnzahl) && Teile != 0;
        else
            Teile = uint16_t(1u << (Teil - 100));
        if (ok && (Teile & 1)) ok = AbmessungenAntriebBearbeiten(W->Abmessungen, W->Struktur, Dlg);
        for (int i = 1; ok && i <= W->Struktur.DGBAnzahl && i <= MaxDGB && (Teile >> i) != 0; ++i)
            if (Teile & (1u << i)) ok = AbmessungenDGBBearbeiten(W->Abmessungen, W->Struktur, i, Dlg);
    }
    if (MitStruktur) Dlg.StrukturbildZeigen(false);

    // An edit that changed nothing commits nothing, even when ok is true.
    const bool Anders = GetrStrukturChanged(W->Struktur, &D.Struktur) ||
                        AntriebSteuerungChanged(W->Steuerung, &D.Steuerung) ||
                        AbmessungenChanged(W->Abmessungen, &D.Abmessungen);
    if (!Anders) {
        // Texts of a confirmed value grid were written at once: they alone still modify it.
        if (D.Steuerung.GSTText != TexteVorher) {
            D.Geaendert = true;
            Ok = true;
        }
        return;
    }
    // The warning appears only when a task exists and groups were removed.
    if (OptAufgabeDefiniert(D.Aufgabe) && W->Struktur.DGBAnzahl < GruppenVorher) Dlg.Information(StrukturGeaendertText);

    Dlg.Zustand(TDokZustand::Geaendert);
    // The follow-up calls below read the committed structure and positions, so they must come
    // after these copies.
    GetrStrukturCopy(D.Struktur, &W->Struktur);
    AntriebSteuerungCopy(D.Steuerung, &W->Steuerung);
    D.Steuerung.GSTText = W->Steuerung.GSTText;
    AbmessungenCopy(D.Abmessungen, &W->Abmessungen);
    D.DatenGueltig = true;
    D.Geaendert = true;
    Ok = true;
    OptAufgabeRegisterAufbauen(D);
    AeussereKraefteAnpassen(D.Kraefte, D.Struktur.DGBAnzahl, D.Steuerung.Stellungen);
    AnalyseOptionenMaskieren(D.Optionen, D.Struktur);
    OptVarNachStrukturAendern(D.Aufgabe);
}
