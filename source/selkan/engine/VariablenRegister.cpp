/*
 * Builds the registry of synthesis variables from a linkage's structure and drive control, and
 * maps identifiers to values in a document. VarRegAufbauen clears the entries, then adds the
 * drive's dimensions by drive type and each group's dimensions by group type, coding a group
 * dimension as 64 × group + code. Entries occupy positions 1 … Anzahl, and the cursors step
 * through those positions. A variable's binding records only which kind of value its identifier
 * names. The value itself is looked up in the document on each access through OptVarWertRef, which
 * resolves it through the Abmessung and IdWert templates.
 */
#include "selkan/engine/VariablenRegister.h"

#include "shared/FlEditCo.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/TextCodec.h"

#include <charconv>
#include <type_traits>

namespace {

std::string IntText(long long Value)
{
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

bool Eintragen(TVariablenRegister &R, int Id, const std::string &Kurzname, const std::string &Langname)
{
    TVarRegEintrag E;
    // The identifier is narrowed to 16 bits; every caller in this file passes a value below 8192.
    E.Id = static_cast<uint16_t>(Id);
    E.Kurzname = Kurzname;
    E.Langname = Langname;
    return VarRegAdd(R, E);
}

bool AntriebEintraege(TVariablenRegister &R, int Antrieb, bool PunktH)
{
    bool Ok = true;
    auto Add = [&](int Code, const std::string &Kurz, const std::string &Lang) {
        // Written as "Eintragen(...) && Ok" so each entry is still attempted after an earlier
        // failure, and Ok only reports that one failed.
        Ok = Eintragen(R, Code, Kurz, Lang) && Ok;
    };
    auto Hilfspunkt = [&] {
        // Only drive types 1, 2 and 6 call this, and only when the structure has point H.
        if (PunktH) {
            Add(27, "x2H", "Koord. Hilfspunkt H(2)");
            Add(28, "y2H", "Koord. Hilfspunkt H(2)");
        }
    };
    switch (Antrieb) {
    case 1:
        Add(9, "xA0", "Gestellpunkt A0");
        Add(10, "yA0", "Gestellpunkt A0");
        Add(13, "L2", "Länge Kurbel");
        Hilfspunkt();
        break;
    case 2:
        Add(14, "e2", "Exzentrizität Antriebsglied");
        Add(19, "alpha", "Neigungswinkel Alpha");
        Hilfspunkt();
        break;
    case 3:
        Add(9, "xA0", "Gestellpunkt A0");
        Add(10, "yA0", "Gestellpunkt A0");
        Add(14, "e2", "Exzentrizität Antriebsglied");
        break;
    case 4:
        Add(14, "e2", "Exzentrizität Antriebsglied");
        Add(19, "alpha", "Neigungswinkel Alpha");
        break;
    case 5:
        Add(9, "xA0", "Gestellpunkt A0");
        Add(10, "yA0", "Gestellpunkt A0");
        Add(11, "xH0", "Gestellpunkt H0 (Kolben)");
        Add(12, "yH0", "Gestellpunkt H0 (Kolben)");
        Add(13, "L2", "Länge Kurbel");
        Add(25, "delta", "Winkel Delta (Kolben)");
        Add(26, "Lh", "Länge Wange (Kolben)");
        break;
    case 6:
        Add(9, "xA0", "Gestellpunkt A0 (1. Antrieb)");
        Add(10, "yA0", "Gestellpunkt A0 (1. Antrieb)");
        Add(13, "L2", "Länge Kurbel (1. Antrieb)");
        Hilfspunkt();
        Add(23, "xB0", "Gestellpunkt B0 (2. Antrieb)");
        Add(24, "yB0", "Gestellpunkt B0 (2. Antrieb)");
        Add(18, "L5", "Länge Kurbel (2. Antrieb)");
        break;
    // An unknown drive type adds nothing and still returns true.
    default:
        break;
    }
    return Ok;
}

bool DGBEintraege(TVariablenRegister &R, int Antrieb, int i, int Typ)
{
    // A group of unknown type adds nothing and counts as success.
    if (Typ < 1 || Typ > 6)
        return true;
    // The short names carry the link numbers that these two functions return for the group.
    const std::string c = IntText(DGBKoppelGlied(Antrieb, i));
    const std::string r = IntText(DGBSchwingeGlied(Antrieb, i));
    // Letter 65 + i in ASCII: group 1 gives "B", group 2 gives "C".
    const std::string P(1, static_cast<char>(65 + i));
    const std::string T = "(" + IntText(i) + ". DGB)";
    bool Ok = true;
    auto Add = [&](int Code, const std::string &Kurz, const std::string &Lang) {
        // Example: group 2, code 3 gives identifier 131, which VarIdDecode turns back into code
        // 131 and 63 = 3, element 131 shr 6 = 2.
        Ok = Eintragen(R, 64 * i + Code, Kurz, Lang) && Ok;
    };
    auto Gestellpunkt = [&] {
        Add(1, "x" + P + "0", "Gestellpunkt " + P + "0 " + T);
        Add(2, "y" + P + "0", "Gestellpunkt " + P + "0 " + T);
    };
    auto Koppel = [&] { Add(3, "L" + c, "Länge Koppel " + T); };
    auto Schwinge = [&] { Add(4, "L" + r, "Länge Schwinge " + T); };
    auto Exzentrizitaet = [&] { Add(15, "e" + r, "Exzentrizität " + T); };
    auto Gamma = [&] { Add(20, "gam" + r, "Neigungswinkel Gamma " + T); };
    switch (Typ) {
    case 1:
        Gestellpunkt();
        Koppel();
        Schwinge();
        break;
    case 5:
        Koppel();
        Schwinge();
        break;
    case 2:
        Koppel();
        Exzentrizitaet();
        Gamma();
        break;
    case 3:
        Gestellpunkt();
        Exzentrizitaet();
        break;
    case 6:
        Exzentrizitaet();
        break;
    case 4:
        Exzentrizitaet();
        Gamma();
        break;
    }
    // Every valid group type also offers its coupler point and rocker point.
    Add(5, "x" + c + "K", "Koord. Koppelpunkt " + T);
    Add(6, "y" + c + "K", "Koord. Koppelpunkt " + T);
    Add(7, "x" + r + "S", "Koord. Schwingenpkt. " + T);
    Add(8, "y" + r + "S", "Koord. Schwingenpkt. " + T);
    return Ok;
}

// The dimension an identifier stands for, nullptr when it names none; const for a const set.
template <class Abm>
auto *Abmessung(Abm &A, int Code, int Element)
{
    using Wert = std::conditional_t<std::is_const_v<Abm>, const double, double>;
    if (Element == 0) {
        auto &An = A.Antrieb[1];
        auto &Zw = A.Antrieb[2];
        // Codes 18, 23 and 24 address the second drive Antrieb[2]; all other drive codes address
        // Antrieb[1].
        switch (Code) {
        case 9: return &An.xA0;
        case 10: return &An.yA0;
        case 11: return &An.xH0;
        case 12: return &An.yH0;
        case 13: return &An.r2;
        case 14: return &An.e2;
        case 19: return &An.gamma2;
        case 25: return &An.delta;
        case 26: return &An.rh;
        case 27: return &An.x2H;
        case 28: return &An.y2H;
        case 18: return &Zw.r2;
        case 23: return &Zw.xA0;
        case 24: return &Zw.yA0;
        default: return static_cast<Wert *>(nullptr);
        }
    }
    if (Element < 1 || Element > MaxDGB)
        return static_cast<Wert *>(nullptr);
    auto &G = A.DGB[Element];
    switch (Code) {
    case 1: return &G.xB0;
    case 2: return &G.yB0;
    case 3: return &G.r3;
    case 4: return &G.r4;
    case 5: return &G.x3K;
    case 6: return &G.y3K;
    case 7: return &G.x4D;
    case 8: return &G.y4D;
    case 15: return &G.e4;
    case 20: return &G.gamma4;
    default: return static_cast<Wert *>(nullptr);
    }
}

} // namespace

void VarIdDecode(uint16_t Id, int &Code, int &Index)
{
    if (Id < VarIdAntrieb) {
        Code = Id & 63;
        Index = (Id >> 6) & 1023;
    } else if (Id == VarIdAntrieb) {
        Code = 16;
        Index = 0;
    } else if (Id < VarIdZweiterAntrieb) {
        Code = 17;
        Index = Id - VarIdAntrieb;
    } else if (Id == VarIdZweiterAntrieb) {
        Code = 35;
        Index = 0;
    } else if (Id <= VarIdGrenze) {
        Code = 36;
        Index = Id - VarIdZweiterAntrieb;
    } else {
        Code = 0;
        Index = 0;
    }
}

void VarRegInit(TVariablenRegister &R)
{
    R = TVariablenRegister{};
}

void VarRegClear(TVariablenRegister &R)
{
    for (TVarRegEintrag &E : R.Eintrag)
        E = TVarRegEintrag{};
    R.Anzahl = 0;
}

bool VarRegAufbauen(TVariablenRegister &R, const TGetriebeStruktur &Struktur,
                    const TAntriebSteuerung &Steuerung)
{
    VarRegClear(R);
    R.Antrieb = Struktur.Antrieb;
    // Drive-table positions are offered only in control mode 3, clamped to 0 … MaxStellungen; any
    // other mode offers none.
    R.Stellungen = Steuerung.Modus == 3 ? Steuerung.Stellungen : 0;
    if (R.Stellungen > MaxStellungen)
        R.Stellungen = MaxStellungen;
    if (R.Stellungen < 0)
        R.Stellungen = 0;
    // Adding continues after a failure; the result is false if any entry failed, for example
    // because the registry was full.
    bool Ok = AntriebEintraege(R, Struktur.Antrieb, Struktur.PunktH);
    const int n = Struktur.DGBAnzahl < MaxDGB ? Struktur.DGBAnzahl : MaxDGB;
    for (int i = 1; i <= n; ++i)
        Ok = DGBEintraege(R, Struktur.Antrieb, i, Struktur.DGBTyp[i]) && Ok;
    return Ok;
}

bool VarRegAdd(TVariablenRegister &R, const TVarRegEintrag &E)
{
    if (R.Anzahl < 0 || R.Anzahl >= MaxVarRegEintraege || E.Id == 0 || VarRegFind(R, E.Id) > 0)
        return false;
    // The count is raised first, so entries live at 1 … Anzahl and position 0 is not used. Both
    // names are cut to their character limits.
    TVarRegEintrag &Neu = R.Eintrag[++R.Anzahl];
    Neu.Id = E.Id;
    Neu.Kurzname = Utf8Left(E.Kurzname, MaxVarKurzname);
    Neu.Langname = Utf8Left(E.Langname, MaxVarLangname);
    return true;
}

int VarRegFind(const TVariablenRegister &R, uint16_t Id)
{
    const int n = R.Anzahl < MaxVarRegEintraege ? R.Anzahl : MaxVarRegEintraege;
    // Returns the 1-based position, the same index used for R.Eintrag; 0 means not found.
    for (int i = 1; i <= n; ++i)
        if (R.Eintrag[i].Id == Id)
            return i;
    return 0;
}

uint16_t VarRegFirst(const TVariablenRegister &R, int &Cursor)
{
    Cursor = 0;
    return VarRegNext(R, Cursor);
}

uint16_t VarRegNext(const TVariablenRegister &R, int &Cursor)
{
    if (Cursor < 0 || Cursor >= R.Anzahl || Cursor >= MaxVarRegEintraege)
        return 0;
    // Pre-increment: Cursor counts the entries already returned, so it starts at 0 and the first
    // call reads entry 1.
    return R.Eintrag[++Cursor].Id;
}

uint16_t AntrVarFirst(const TVariablenRegister &R, int &Cursor)
{
    Cursor = 0;
    return AntrVarNext(R, Cursor);
}

uint16_t AntrVarNext(const TVariablenRegister &R, int &Cursor)
{
    if (R.Stellungen <= 0 || Cursor < 0 || Cursor > R.Stellungen)
        return 0;
    return static_cast<uint16_t>(VarIdAntrieb + Cursor++);
}

bool VarRegGueltig(const TVariablenRegister &R, uint16_t Id)
{
    if (Id < VarIdAntrieb)
        return Id != 0 && VarRegFind(R, Id) > 0;
    if (Id >= VarIdZweiterAntrieb)
        return false;
    return R.Stellungen > 0 && Id - VarIdAntrieb <= R.Stellungen;
}

std::string VarRegName(const TVariablenRegister &R, uint16_t Id)
{
    if (!VarRegGueltig(R, Id))
        return {};
    if (Id < VarIdAntrieb) {
        // A valid dimension identifier is always registered, so the position found is at least 1.
        const TVarRegEintrag &E = R.Eintrag[VarRegFind(R, Id)];
        return E.Kurzname + "|" + E.Langname;
    }
    const int k = Id - VarIdAntrieb;
    const bool Winkel = R.Antrieb == 1 || R.Antrieb == 3 || R.Antrieb == 6;
    const bool Kolben = R.Antrieb == 5;
    if (k == 0) {
        if (Winkel)
            return "phi_anf|Antriebswinkel (Anfangswert)";
        if (Kolben)
            return "w2_anf|Kolbenhub (Anfangswert)";
        return "s2_anf|Antriebsweg (Anfangswert)";
    }
    const std::string Nr = IntText(k);
    if (Winkel)
        return "phi[" + Nr + "]|Antriebswinkel (GST " + Nr + ")";
    if (Kolben)
        return "w2[" + Nr + "]|Kolbenhub (GST " + Nr + ")";
    return "s2[" + Nr + "]|Antriebsweg (GST " + Nr + ")";
}

std::string VarRegKurzname(const TVariablenRegister &R, uint16_t Id)
{
    const std::string Name = VarRegName(R, Id);
    return Utf8Left(Name.substr(0, Name.find('|')), MaxVarKurzname);
}

void OptVarInit(TOptVariable &V)
{
    V = TOptVariable{};
}

std::string OptVarName(const TOptVariable &V)
{
    return V.Name;
}

void OptVarNameSetzen(TOptVariable &V, const std::string &Name)
{
    V.Name = Utf8Left(Name, MaxVarKurzname);
}

uint16_t OptVarId(const TOptVariable &V)
{
    return V.Id;
}

void OptVarIdSetzen(TOptVariable &V, uint16_t Id)
{
    V.Id = Id;
}

void OptVarGrenzenSetzen(TOptVariable &V, double Untere, double Obere)
{
    V.Untere = Untere;
    V.Obere = Obere;
}

double OptVarUntere(const TOptVariable &V)
{
    return V.Untere;
}

double OptVarObere(const TOptVariable &V)
{
    return V.Obere;
}

void OptVarBindungLoesen(TOptVariable &V)
{
    // Only the binding kind is reset; there is no stored pointer to clear.
    V.Bindung = OptVarUngebunden;
}

namespace {

// Drive-table position of a drive-table identifier, 0 for any other.
int AntriebsStellung(uint16_t Id)
{
    int Code = 0, Index = 0;
    VarIdDecode(Id, Code, Index);
    if (Code != 16 && Code != 17)
        return 0;
    // Example: 8192 (code 16) gives position 1, 8195 (code 17, index 3) gives 3, and 8193 also
    // gives 1; 8704 (code 35) gives 0.
    const int k = Code == 16 ? 1 : Index;
    return k >= 1 && k <= MaxStellungen ? k : 0;
}

// The value the identifier names in D, nullptr for none; const for a const document.
template <class Dokument>
auto *IdWert(uint16_t Id, Dokument &D)
{
    int Code = 0, Index = 0;
    VarIdDecode(Id, Code, Index);
    if (const int k = AntriebsStellung(Id))
        return &D.Steuerung.Tabelle1.Lage[k];
    return Id >= VarIdAntrieb ? nullptr : Abmessung(D.Abmessungen, Code, Index);
}

} // namespace

void OptVarBindenEinzeln(TOptVariable &V)
{
    OptVarBindungLoesen(V);
    if (AntriebsStellung(V.Id) > 0) {
        V.Bindung = OptVarAntriebstabelle;
        return;
    }
    if (V.Id >= VarIdAntrieb)
        return;
    int Code = 0, Index = 0;
    VarIdDecode(V.Id, Code, Index);
    // A default set, used only to test whether code and element name a dimension; the pointer is
    // not kept.
    static const TAbmessungen Muster;
    if (Abmessung(Muster, Code, Index))
        V.Bindung = OptVarAbmessung;
}

double *OptVarWertRef(const TOptVariable &V, TGetriebeDaten &D)
{
    // No value for an unbound variable. Otherwise the address is looked up in D on every call, so
    // it follows the document passed in.
    return V.Bindung == OptVarUngebunden ? nullptr : IdWert(V.Id, D);
}

const double *OptVarWertRef(const TOptVariable &V, const TGetriebeDaten &D)
{
    return V.Bindung == OptVarUngebunden ? nullptr : IdWert(V.Id, D);
}

double OptVarWert(const TOptVariable &V, const TGetriebeDaten &D)
{
    const double *Wert = OptVarWertRef(V, D);
    // Reads 0 when unbound or when the identifier names no value.
    return Wert ? *Wert : 0;
}

std::string OptVarText(const TOptVariable &V)
{
    // The identifier and both bounds, separated by single spaces.
    return IntText(V.Id) + " " + FltToStr(V.Untere, 15) + " " + FltToStr(V.Obere, 15);
}
