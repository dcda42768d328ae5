/*
 * Edits the ordered identifier vector of a synthesis task and checks its bounds. The dialog works
 * on a plain TVarVektor: removing, moving and appending lines, offering registry and drive
 * identifiers, and computing button states. VarVektorSetzen then writes the result back into the
 * task's 1-based variable slots, keeping the bounds of each identifier that was already there.
 * List lines have the form "id|short|long", and the line helpers take them apart by "|".
 */
#include "selkan/engine/VarVektorEingabe.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

std::string IntText(long long Value)
{
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

bool Enthalten(const TVarVektor &V, uint16_t Id)
{
    return std::find(V.begin(), V.end(), Id) != V.end();
}

bool IstEinzelstellung(uint16_t Id)
{
    return Id > VarIdAntrieb && Id < VarIdZweiterAntrieb;
}

std::string XText(int i)
{
    return "X[" + IntText(i) + "]";
}

} // namespace

TVarVektor VarVektorIdsHolen(const TOptimierungsAufgabe &T)
{
    // The task's variables are 1-based (slots 1 … Anzahl), and the count is clamped to the slot
    // limit.
    const int n = T.Anzahl < MaxOptVariablen ? T.Anzahl : MaxOptVariablen;
    TVarVektor V;
    V.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        V.push_back(OptVarId(T.Variablen[i]));
    return V;
}

void VarVektorSetzen(TOptimierungsAufgabe &T, const TVarVektor &V, bool &Changed)
{
    const int Alt = T.Anzahl < MaxOptVariablen ? T.Anzahl : MaxOptVariablen;
    const int Neu = int(V.size()) < MaxOptVariablen ? int(V.size()) : MaxOptVariablen;
    // The old variables are copied first because every slot is reset below.
    std::vector<TOptVariable> Vorher;
    Vorher.reserve(size_t(Alt));
    for (int i = 1; i <= Alt; ++i)
        Vorher.push_back(T.Variablen[i]);
    // Changed is only ever set to true here, so the caller must clear it beforehand.
    if (Alt != Neu)
        Changed = true;
    for (TOptVariable &X : T.Variablen)
        OptVarInit(X);
    for (int i = 1; i <= Neu; ++i) {
        const uint16_t Id = V[size_t(i - 1)];
        if (i > Alt || Vorher[size_t(i - 1)].Id != Id)
            Changed = true;
        TOptVariable &X = T.Variablen[i];
        OptVarIdSetzen(X, Id);
        OptVarNameSetzen(X, VarRegKurzname(T.Register, Id));
        // Bounds are looked up by identifier anywhere in the old list, so a variable that only
        // moved keeps its bounds. OptVarInit has reset the binding of every slot.
        auto It = std::find_if(Vorher.begin(), Vorher.end(), [Id](const TOptVariable &A) { return A.Id == Id; });
        if (It != Vorher.end())
            OptVarGrenzenSetzen(X, It->Untere, It->Obere);
    }
    T.Anzahl = static_cast<uint16_t>(Neu);
}

std::string VarListenZeile(const TVariablenRegister &R, uint16_t Id)
{
    // For an identifier the registry does not know, this gives just "id|".
    return IntText(Id) + "|" + VarRegName(R, Id);
}

std::string VarListenFeld(const std::string &Zeile, int n)
{
    // Example: for "8193|phi[1]|Antriebswinkel (GST 1)", field 1 is "phi[1]" and field 3 is "". A
    // negative n behaves like 0.
    size_t P = 0;
    for (int i = 0; i < n; ++i) {
        P = Zeile.find('|', P);
        if (P == std::string::npos)
            return {};
        ++P;
    }
    const size_t Ende = Zeile.find('|', P);
    return Zeile.substr(P, Ende == std::string::npos ? std::string::npos : Ende - P);
}

uint16_t VarListenId(const std::string &Zeile)
{
    const std::string F = VarListenFeld(Zeile, 0);
    unsigned Id = 0;
    auto Res = std::from_chars(F.data(), F.data() + F.size(), Id);
    // The whole field must be digits, so an empty field or trailing characters give 0, as does any
    // value above 16 bits.
    if (Res.ec != std::errc() || Res.ptr != F.data() + F.size() || Id > 65535)
        return 0;
    return static_cast<uint16_t>(Id);
}

bool VarVektorOkErlaubt(int Anzahl)
{
    return Anzahl >= 2 && Anzahl <= MaxOptVariablen;
}

TVarVektorKnoepfe VarVektorKnoepfe(int Anzahl, int Aktuell)
{
    TVarVektorKnoepfe K;
    // With no lines, only adding is possible.
    if (Anzahl <= 0) {
        K.Hinzufuegen = true;
        return K;
    }
    K.Liste = K.Entfernen = K.AllesLoeschen = true;
    K.Hinzufuegen = Anzahl < MaxOptVariablen;
    // Example: with Anzahl 3 and Aktuell 2, "up" is on and "down" is off; with Aktuell −1 both are
    // off.
    K.NachOben = Anzahl >= 2 && Aktuell > 0;
    K.NachUnten = Anzahl >= 2 && Aktuell >= 0 && Aktuell < Anzahl - 1;
    K.Ok = VarVektorOkErlaubt(Anzahl);
    return K;
}

int VarVektorEntfernen(TVarVektor &V, int Aktuell)
{
    // Out of range: nothing is removed, and the index is clamped into the vector.
    if (Aktuell < 0 || Aktuell >= int(V.size()))
        return V.empty() ? -1 : std::clamp(Aktuell, 0, int(V.size()) - 1);
    V.erase(V.begin() + Aktuell);
    if (V.empty())
        return -1;
    return Aktuell < int(V.size()) ? Aktuell : int(V.size()) - 1;
}

int VarVektorVerschieben(TVarVektor &V, int Aktuell, int Richtung)
{
    // Any Richtung other than a negative one moves down; a move past either end leaves the vector
    // unchanged.
    const int Ziel = Aktuell + (Richtung < 0 ? -1 : 1);
    if (Aktuell < 0 || Aktuell >= int(V.size()) || Ziel < 0 || Ziel >= int(V.size()))
        return Aktuell;
    std::swap(V[size_t(Aktuell)], V[size_t(Ziel)]);
    return Ziel;
}

const char *const VarVektorZuVieleText =
    "Es sind nur 250 Variablen zulässig.\r\nDie zuviel ausgewählten Komponenten werden entfernt.";

TVarHinzufuegen VarVektorHinzufuegen(TVarVektor &V, const std::vector<uint16_t> &Gewaehlt)
{
    TVarHinzufuegen R;
    const int Vorher = int(V.size());
    // Compares against all chosen identifiers, duplicates included, so the warning can appear even
    // when the skipped ones were already present.
    R.ZuViele = Vorher + int(Gewaehlt.size()) > MaxOptVariablen;
    // k also counts skipped duplicates. Example: with 248 lines before, only choices 0 and 1 are
    // tried.
    for (size_t k = 0; k < Gewaehlt.size() && int(k) + Vorher < MaxOptVariablen; ++k) {
        if (Enthalten(V, Gewaehlt[k]))
            continue;
        if (R.Aktuell < 0)
            R.Aktuell = int(V.size());
        V.push_back(Gewaehlt[k]);
    }
    return R;
}

TVarAngebot VarAngebot(const TVariablenRegister &R, const TVarVektor &V)
{
    TVarAngebot A;
    int c = 0;
    // The cursor c is reused by the drive loop below; each First call resets it.
    for (uint16_t Id = VarRegFirst(R, c); Id != 0; Id = VarRegNext(R, c))
        if (!Enthalten(V, Id))
            A.Konstruktiv.push_back(Id);
    const bool MitStart = Enthalten(V, VarIdAntrieb);
    const bool MitEinzel = std::any_of(V.begin(), V.end(), IstEinzelstellung);
    for (uint16_t Id = AntrVarFirst(R, c); Id != 0; Id = AntrVarNext(R, c)) {
        if (Enthalten(V, Id))
            continue;
        // The start value is offered only when V holds no single position, and a single position
        // only when V lacks the start value.
        if (Id == VarIdAntrieb ? MitEinzel : MitStart)
            continue;
        A.Antrieb.push_back(Id);
    }
    return A;
}

bool AntriebAuswahlRegel(const std::vector<std::string> &Zeilen, std::vector<bool> &Gewaehlt, int Fokus)
{
    // The rule applies only when the first line is the start value, which is recognised by the
    // "_anf" in the names VarRegName builds.
    if (Zeilen.empty() || Gewaehlt.size() != Zeilen.size() || Zeilen[0].find("_anf") == std::string::npos)
        return false;
    if (Fokus < 0 || Fokus >= int(Gewaehlt.size()) || !Gewaehlt[size_t(Fokus)])
        return false;
    bool Geaendert = false;
    if (Fokus == 0) {
        for (size_t i = 1; i < Gewaehlt.size(); ++i)
            if (Gewaehlt[i]) {
                Gewaehlt[i] = false;
                Geaendert = true;
            }
    } else if (Gewaehlt[0]) {
        Gewaehlt[0] = false;
        Geaendert = true;
    }
    return Geaendert;
}

bool VarIstLaenge(uint16_t Id)
{
    if (Id == 0 || Id >= VarIdAntrieb)
        return false;
    int Code = 0, Index = 0;
    VarIdDecode(Id, Code, Index);
    // Element 0 is the drive (codes 13, 18, 26); a group element 1 … MaxDGB uses codes 3 and 4.
    if (Index == 0)
        return Code == 13 || Code == 18 || Code == 26;
    return Index <= MaxDGB && (Code == 3 || Code == 4);
}

TSchrankenFehler SchrankenPruefen(const TSchrankenDaten &S)
{
    TSchrankenFehler F;
    // Variables are 1-based, and the count is clamped to 0 … MaxOptVariablen.
    const int n = S.Anzahl < 0 ? 0 : S.Anzahl > MaxOptVariablen ? MaxOptVariablen : S.Anzahl;
    // Each test is written so that a value that is not a number fails it.
    for (int i = 1; i <= n; ++i) {
        const double U = S.Untere[i], O = S.Obere[i];
        const std::string X = XText(i);
        // Example: U = 5 and O = 5 give O − U = 0, which fails; the range must be at least 1e-6.
        if (!(O - U >= 1e-6))
            F.Text = "Die Bedingung " + X + ".min < " + X + ".max ist nicht erfüllt.\r\n"
                     "Überprüfen Sie die Werte für untere und obere Schranke!";
        else if (VarIstLaenge(S.Id[i]) && !(U > 0))
            F.Text = "Die Bedingung " + X + " > 0 wurde nicht eingehalten.\r"
                     "Überprüfen Sie die Wert für untere Schranke!";
        else if (S.Name[i].find("gam") != std::string::npos && !(U >= 0 && O < 180))
            F.Text = "Die Bedingung 0 <= " + X + " < 180 wurde nicht eingehalten.\r"
                     "Überprüfen Sie die Werte für untere und obere Schranke!";
        if (!F.Text.empty()) {
            F.Index = i;
            return F;
        }
    }
    return F;
}
