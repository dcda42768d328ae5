/*
 * Reads and writes the dimension blocks of the linkage file and compares dimension records. A
 * TSymTable1 binds named entries to the fields of one group or drive record, through InitDGB or
 * InitAntr, which must run before WriteBlock or ReadBlock. WriteBlock emits "{code:number:", one
 * "name=value" line per entry and "}"; ReadBlock parses such a block back into the bound targets.
 * The four Block functions build a temporary table for one record and read or write one block with
 * it. The comparisons use an absolute tolerance for numbers and exact equality for flags.
 */
#include "selkan/engine/Abmessungen.h"

#include <algorithm>
#include <cmath>

#include "shared/TextCodec.h"
#include "shared/TextDatei.h"
#include "selkan/engine/ZahlText.h"

// Stored into Fehler when building the group or drive table fails.
const char *const InitDGBFehlerText =
    "Die Anwendung wird wegen eines Fehlers\r\nin der Prozedur Data2.InitDGB abgebrochen!";
const char *const InitAntrFehlerText =
    "Die Anwendung wird wegen eines Fehlers\r\nin der Prozedur LoadSaveAntr.InitAntr abgebrochen!";

namespace {

bool Abweichung(double a, double b)
{
    // Absolute tolerance: 1.0 against 1.0000005 is no change, 1.0 against 1.000002 is one.
    return std::fabs(a - b) > 1e-6;
}

bool AntriebAbmGeaendert(const TAntriebAbm &a, const TAntriebAbm &b)
{
    // Fifteen drive values are compared with tolerance; the flag bb is compared exactly.
    const double va[] = {a.xA0, a.yA0, a.xH0, a.yH0, a.xM0, a.yM0, a.r2, a.rh,
                         a.e2,  a.gamma2, a.delta, a.x2H, a.y2H, a.x2P, a.y2P};
    const double vb[] = {b.xA0, b.yA0, b.xH0, b.yH0, b.xM0, b.yM0, b.r2, b.rh,
                         b.e2,  b.gamma2, b.delta, b.x2H, b.y2H, b.x2P, b.y2P};
    for (std::size_t i = 0; i < std::size(va); ++i)
        if (Abweichung(va[i], vb[i])) return true;
    return a.bb != b.bb;
}

bool DGBAbmGeaendert(const TDGBAbm &a, const TDGBAbm &b)
{
    // Twelve group values are compared with tolerance, then bb exactly.
    const double va[] = {a.xB0, a.yB0, a.e4, a.gamma4, a.r3, a.r4, a.x3K, a.y3K, a.x4D, a.y4D, a.w3K, a.w4D};
    const double vb[] = {b.xB0, b.yB0, b.e4, b.gamma4, b.r3, b.r4, b.x3K, b.y3K, b.x4D, b.y4D, b.w3K, b.w4D};
    for (std::size_t i = 0; i < std::size(va); ++i)
        if (Abweichung(va[i], vb[i])) return true;
    return a.bb != b.bb;
}

// The next line that is not empty and not a comment, trimmed; False at the end of the file.
bool InhaltsZeile(TTextLeser &F, std::string &Zeile)
{
    std::string Roh;
    while (F.ReadLine(Roh)) {
        const std::string_view t = TrimBlanks(Roh);
        // A line whose first non-blank character is '#' is a comment.
        if (t.empty() || t[0] == '#') continue;
        Zeile.assign(t);
        return true;
    }
    return false;
}

// Reads the table value that starts with Rest (the text after "="), continuing on further
// content lines where a line ends.
template <class T, class Parse>
bool TabelleLesen(TTextLeser &F, std::string Rest, int Anzahl, RangeArray<T, 1, MaxStellungen> &Tabelle,
                  Parse ZahlLesen)
{
    // While Rest is blank, reads the next content line into it, then trims it. False at the end of
    // the file, so a table may span any number of lines.
    auto NichtLeer = [&]() -> bool {
        while (TrimBlanks(Rest).empty())
            if (!InhaltsZeile(F, Rest)) return false;
        Rest.assign(TrimBlanks(Rest));
        return true;
    };
    // A table must open with '[', possibly on a following line.
    if (!NichtLeer() || Rest[0] != '[') return false;
    Rest.erase(0, 1);
    // Trace for Anzahl 3 with the text "[1.5, 2," and the next line "3]": element 1.5 then ','; 2
    // then ','; the line is empty, so "3]" is read; 3 then ']'.
    for (int k = 1; k <= Anzahl; ++k) {
        if (!NichtLeer()) return false;
        // The element ends at the next ',' or ']'. With neither present, the rest of the line is
        // the element, and its separator must follow on a later line.
        const std::size_t Trenner = Rest.find_first_of(",]");
        const std::string_view Element = std::string_view(Rest).substr(0, Trenner);
        T Wert{};
        if (!ZahlLesen(Element, Wert)) return false;
        Tabelle[k] = Wert;
        Rest.erase(0, Trenner == std::string::npos ? Rest.size() : Trenner);
        if (!NichtLeer()) return false;
        // ',' is required between elements and ']' after the last. With Anzahl 2, "[1,2,3]" fails
        // at the ',' after 2. Text after ']' is not checked.
        const char Erwartet = k < Anzahl ? ',' : ']';
        if (Rest[0] != Erwartet) return false;
        Rest.erase(0, 1);
    }
    return true;
}

} // namespace

void AbmessungenInit(TAbmessungen &D)
{
    D = TAbmessungen{};
}

void AbmessungenCopy(TAbmessungen &Dest, const TAbmessungen *Src)
{
    // A null source leaves Dest unchanged.
    if (!Src) return;
    Dest.Antrieb = Src->Antrieb;
    Dest.DGB = Src->DGB;
    Dest.Gueltig = Src->Gueltig;
}

bool AbmessungenChanged(const TAbmessungen &A, const TAbmessungen *B)
{
    if (!B) return false;
    // A null B counts as unchanged; a record that is not valid on either side counts as changed,
    // even when both are invalid.
    if (!A.Gueltig || !B->Gueltig) return true;
    // Drive records are indexed 1 and 2, group records 1 to MaxDGB.
    for (int i = 1; i <= 2; ++i)
        if (AntriebAbmGeaendert(A.Antrieb[i], B->Antrieb[i])) return true;
    for (int i = 1; i <= MaxDGB; ++i)
        if (DGBAbmGeaendert(A.DGB[i], B->DGB[i])) return true;
    return false;
}

void TSymTable1::SetBlockCode(int Kind)
{
    static constexpr const char *Codes[] = {"DGB", "ARR", "APR", "ARP", "APP", "TRR", "ZRR"};
    // Kind 0 is the group block and 1 to 6 the drive types; any other value gives "XXX", which a
    // file block could match only by that text.
    Code_ = (Kind >= 0 && Kind <= 6) ? Codes[Kind] : "XXX";
}

void TSymTable1::SetCount(int n)
{
    // The table count is held within 1 and MaxStellungen: 0 becomes 1.
    Count_ = std::clamp(n, 1, MaxStellungen);
}

void TSymTable1::SetNumber(int n)
{
    // A negative block number becomes 0.
    Number_ = n < 0 ? 0 : n;
}

bool TSymTable1::Add(const void *Ref, void *Ziel, int32_t Art, std::string_view Name)
{
    // Fails on a null reference, an empty name or a name already bound, so the first binding of a
    // name stays.
    if (!Ref || Name.empty() || IndexOf(Name) != NichtGefunden) return false;
    Entries_.push_back(TSymEntry1{Ref, Ziel, Art, std::string(Name), false});
    return true;
}

// The writable overloads bind Ref as the read target. The const overloads bind none, and ReadBlock
// refuses a table containing any such entry.
bool TSymTable1::AddDouble(double *Ref, std::string_view Name) { return Add(Ref, Ref, SymDouble, Name); }
bool TSymTable1::AddInteger(int32_t *Ref, std::string_view Name) { return Add(Ref, Ref, SymInteger, Name); }
bool TSymTable1::AddFlag(int32_t *Ref, std::string_view Name) { return Add(Ref, Ref, SymFlag, Name); }
bool TSymTable1::AddDoubleTable(TGstDoubles *Ref, std::string_view Name) { return Add(Ref, Ref, SymDoubleTable, Name); }
bool TSymTable1::AddIntegerTable(TGstInts *Ref, std::string_view Name)
{
    return Add(Ref, Ref, SymIntegerTable, Name);
}
bool TSymTable1::AddDouble(const double *Ref, std::string_view Name) { return Add(Ref, nullptr, SymDouble, Name); }
bool TSymTable1::AddInteger(const int32_t *Ref, std::string_view Name) { return Add(Ref, nullptr, SymInteger, Name); }
bool TSymTable1::AddFlag(const int32_t *Ref, std::string_view Name) { return Add(Ref, nullptr, SymFlag, Name); }
bool TSymTable1::AddDoubleTable(const TGstDoubles *Ref, std::string_view Name)
{
    return Add(Ref, nullptr, SymDoubleTable, Name);
}
bool TSymTable1::AddIntegerTable(const TGstInts *Ref, std::string_view Name)
{
    return Add(Ref, nullptr, SymIntegerTable, Name);
}

int TSymTable1::IndexOf(std::string_view Name) const
{
    // Linear search with exact comparison: case and blanks count.
    for (std::size_t i = 0; i < Entries_.size(); ++i)
        if (Entries_[i].Name == Name) return int(i);
    return NichtGefunden;
}

bool TSymTable1::WriteBlock(TTextSchreiber &F) const
{
    // Header example: code DGB and number 3 give "{DGB:3:".
    if (!F.WriteLine("{" + Code_ + ":" + std::to_string(Number_) + ":")) return false;
    for (const TSymEntry1 &E : Entries_) {
        std::string Zeile = E.Name + "=";
        switch (E.Art) {
        case SymDouble: Zeile += DateiDoubleText(*static_cast<const double *>(E.Ref)); break;
        case SymInteger:
        case SymFlag: Zeile += std::to_string(*static_cast<const int32_t *>(E.Ref)); break;
        case SymDoubleTable:
        case SymIntegerTable: {
            Zeile += "[";
            for (int k = 1; k <= Count_; ++k) {
                // Before each element, a line longer than 60 characters is written out and a new
                // one started, so a long table spans lines that TabelleLesen reads back across
                // line ends.
                if (Zeile.size() > 60) {
                    if (!F.WriteLine(Zeile)) return false;
                    Zeile.clear();
                }
                if (E.Art == SymDoubleTable)
                    Zeile += DateiDoubleText((*static_cast<const TGstDoubles *>(E.Ref))[k]);
                else
                    Zeile += std::to_string((*static_cast<const TGstInts *>(E.Ref))[k]);
                Zeile += k < Count_ ? "," : "]";
            }
            break;
        }
        // An entry of unknown kind ends the write with false.
        default: return false;
        }
        if (!F.WriteLine(Zeile)) return false;
    }
    return F.WriteLine("}");
}

bool TSymTable1::ReadBlock(TTextLeser &F)
{
    // Refuses a table with write-only entries before any input is consumed.
    for (const TSymEntry1 &E : Entries_)
        if (!E.Ziel) return false;
    std::string Zeile;
    // Header "{ DGB : 3 : text" matches code DGB and number 3. The number is compared as text, so
    // "03" does not match 3.
    if (!InhaltsZeile(F, Zeile) || Zeile[0] != '{') return false;
    // "{" code ":" number ":" — blanks around the parts are ignored, text after the last ":" too.
    std::string_view Kopf = std::string_view(Zeile).substr(1);
    const std::size_t p1 = Kopf.find(':');
    if (p1 == std::string_view::npos || TrimBlanks(Kopf.substr(0, p1)) != Code_) return false;
    Kopf.remove_prefix(p1 + 1);
    const std::size_t p2 = Kopf.find(':');
    if (p2 == std::string_view::npos || TrimBlanks(Kopf.substr(0, p2)) != std::to_string(Number_)) return false;

    // Every target is reset before reading: numbers to 0, flags to 1, tables to zeros. An entry
    // missing from the block keeps these values.
    for (TSymEntry1 &E : Entries_) {
        E.Gelesen = false;
        switch (E.Art) {
        case SymDouble: *static_cast<double *>(E.Ziel) = 0; break;
        case SymInteger: *static_cast<int32_t *>(E.Ziel) = 0; break;
        case SymFlag: *static_cast<int32_t *>(E.Ziel) = 1; break;
        case SymDoubleTable: static_cast<TGstDoubles *>(E.Ziel)->Fill(0.0); break;
        case SymIntegerTable: static_cast<TGstInts *>(E.Ziel)->Fill(0); break;
        default: break;
        }
    }

    // The block ends with true at '}'. The end of the file or a new '{' before it fails. Lines
    // without '=', with '=' first, or with an unknown name are skipped.
    for (;;) {
        if (!InhaltsZeile(F, Zeile)) return false;
        if (Zeile[0] == '{') return false;
        if (Zeile[0] == '}') return true;
        const std::size_t Gleich = Zeile.find('=');
        if (Gleich == std::string::npos || Gleich == 0) continue;
        // Names are exact: case and blanks count.
        const int i = IndexOf(std::string_view(Zeile).substr(0, Gleich));
        if (i == NichtGefunden) continue;
        TSymEntry1 &E = Entries_[std::size_t(i)];
        // The value is everything after the first '='.
        const std::string Wert = Zeile.substr(Gleich + 1);
        const bool Tabelle = E.Art == SymDoubleTable || E.Art == SymIntegerTable;
        // An empty scalar value is skipped; an empty table value continues on the next line.
        if (!Tabelle && TrimBlanks(Wert).empty()) continue;
        // A name given twice with a value fails the whole block.
        if (E.Gelesen) return false;
        bool Ok = false;
        switch (E.Art) {
        case SymDouble: Ok = DateiTextZuDouble(Wert, *static_cast<double *>(E.Ziel)); break;
        case SymInteger: Ok = DateiTextZuInt(Wert, *static_cast<int32_t *>(E.Ziel)); break;
        case SymFlag: {
            int32_t v = 0;
            // A flag accepts only 1 or -1; any other number fails the block.
            Ok = DateiTextZuInt(Wert, v) && (v == 1 || v == -1);
            if (Ok) *static_cast<int32_t *>(E.Ziel) = v;
            break;
        }
        case SymDoubleTable:
            // Reading a table may consume further lines of the file.
            Ok = TabelleLesen(F, Wert, Count_, *static_cast<TGstDoubles *>(E.Ziel), DateiTextZuDouble);
            break;
        case SymIntegerTable:
            Ok = TabelleLesen(F, Wert, Count_, *static_cast<TGstInts *>(E.Ziel), DateiTextZuInt);
            break;
        default: break;
        }
        if (!Ok) return false;
        E.Gelesen = true;
    }
}

namespace {

// The group entries, bound for reading (TDGBAbm) or for writing only (const TDGBAbm).
template <class Abm>
bool DGBEintraege(TSymTable1 &T, Abm *Rec)
{
    // Thirteen entries: twelve dimensions and the flag bb. A null record fails.
    return Rec != nullptr && T.AddDouble(&Rec->xB0, "xB0") && T.AddDouble(&Rec->yB0, "yB0") &&
           T.AddDouble(&Rec->r3, "r3") && T.AddDouble(&Rec->r4, "r4") && T.AddDouble(&Rec->x3K, "x3K") &&
           T.AddDouble(&Rec->y3K, "y3K") && T.AddDouble(&Rec->x4D, "x4D") && T.AddDouble(&Rec->y4D, "y4D") &&
           T.AddDouble(&Rec->e4, "e4") && T.AddDouble(&Rec->gamma4, "gamma4") && T.AddDouble(&Rec->w3K, "w3K") &&
           T.AddDouble(&Rec->w4D, "w4D") && T.AddFlag(&Rec->bb, "bb");
}

} // namespace

template <class Abm>
bool TSymTable1::DGBAufbauen(int Nummer, Abm *Rec, std::string *Fehler)
{
    Entries_.clear();
    // Group values are scalars, so the table count is 1.
    SetCount(1);
    SetNumber(Nummer);
    SetBlockCode(0);
    const bool Ok = DGBEintraege(*this, Rec);
    if (!Ok && Fehler) *Fehler = InitDGBFehlerText;
    return Ok;
}

bool TSymTable1::InitDGB(int Nummer, TDGBAbm *Rec, std::string *Fehler) { return DGBAufbauen(Nummer, Rec, Fehler); }

bool TSymTable1::InitDGB(int Nummer, const TDGBAbm *Rec, std::string *Fehler)
{
    return DGBAufbauen(Nummer, Rec, Fehler);
}

namespace {

// Names of the motion entries of one drive table.
struct TBewegungsNamen {
    // Only drive laws with law 3 names bind law 3; the piston and crank tables have none.
    const char *Anf3, *PAnf3, *B3;    // law 3 (none for types 5 and 6)
    const char *Tabelle;              // laws 1, 2
    const char *Anf0, *End0;          // law 0
    const char *PTabelle, *BTabelle;  // law 2
    const char *P, *B;                // laws 0, 1
};

constexpr TBewegungsNamen DrehNamen{"phi_anf", "phip_anf", "phi2p", "phia",  "phi_anf",
                                    "phi_end", "phipa",    "phi2pa", "phip", "phi2p"};
constexpr TBewegungsNamen SchubNamen{"s2_anf", "s2p_anf", "s22p", "s2a", "s2_anf", "s2_end", "s2pa", "s22pa", "s2p", "s22p"};
constexpr TBewegungsNamen KolbenNamen{nullptr, nullptr, nullptr, "w2a", "w2_anf", "w2_end", "w2pa", "w22pa", "w2p", "w22p"};
constexpr TBewegungsNamen Kurbel1Namen{nullptr,   nullptr, nullptr,  "ph1a", "ph1_anf",
                                       "ph1_end", "ph1pa", "ph12pa", "ph1p", "ph12p"};
constexpr TBewegungsNamen Kurbel2Namen{nullptr,   nullptr, nullptr,  "ph2a", "ph2_anf",
                                       "ph2_end", "ph2pa", "ph22pa", "ph2p", "ph22p"};

template <class Tabelle>
bool BewegungBinden(TSymTable1 &T, const TBewegungsNamen &N, int Gesetz, int n, Tabelle *s, Tabelle *v, Tabelle *a)
{
    // A missing table fails the binding.
    if (!s || !v || !a) return false;
    bool Ok = true;
    switch (Gesetz) {
    // Law 3 binds only the first element of each table, as scalars; without names it fails.
    case 3:
        if (!N.Anf3) return false;
        return T.AddDouble(&(*s)[1], N.Anf3) && T.AddDouble(&(*v)[1], N.PAnf3) && T.AddDouble(&(*a)[1], N.B3);
    case 1:
    // Laws 1 and 2 bind the whole position table; law 2 also binds the velocity and acceleration
    // tables below, while laws 0 and 1 bind only their first elements.
    case 2: Ok = T.AddDoubleTable(s, N.Tabelle); break;
    case 0:
        // With one position the end is the start: no "_end" entry, for every drive type.
        Ok = T.AddDouble(&(*s)[1], N.Anf0);
        // Example with n 5: s[1] is written as the start and s[5] as the end.
        if (Ok && n > 1) Ok = T.AddDouble(&(*s)[n], N.End0);
        break;
    default: return false;
    }
    if (!Ok) return false;
    if (Gesetz == 2) return T.AddDoubleTable(v, N.PTabelle) && T.AddDoubleTable(a, N.BTabelle);
    return T.AddDouble(&(*v)[1], N.P) && T.AddDouble(&(*a)[1], N.B);
}

// The drive entries of the law, bound for reading (TAntriebsgesetz) or for writing only
// (TAntriebsgesetzLesen); n is the table's count.
template <bool Konstant>
bool AntriebEintraege(TSymTable1 &T, const TAntriebsgesetzT<Konstant> &G, int n)
{
    const int Gesetz = G.Gesetz();
    // The optional point H adds x2H and y2H for drive types 1, 2 and 6 only.
    const bool MitH = (G.Flags & GesetzPunktH) != 0;
    auto *A = G.Antrieb1;
    bool Ok = A != nullptr;
    if (Ok) {
        // Drive types 1 to 6 each bind their motion names, blkdef and their own dimensions; any
        // other type fails.
        switch (G.Antrieb) {
        case 1:
            Ok = BewegungBinden(T, DrehNamen, Gesetz, n, G.s1, G.v1, G.a1) && T.AddIntegerTable(G.blkdef, "blkdef") &&
                 T.AddDouble(&A->r2, "r2") && T.AddDouble(&A->xA0, "xA0") && T.AddDouble(&A->yA0, "yA0");
            if (Ok && MitH) Ok = T.AddDouble(&A->x2H, "x2H") && T.AddDouble(&A->y2H, "y2H");
            break;
        case 2:
            Ok = BewegungBinden(T, SchubNamen, Gesetz, n, G.s1, G.v1, G.a1) &&
                 T.AddIntegerTable(G.blkdef, "blkdef") && T.AddDouble(&A->e2, "e2") && T.AddDouble(&A->gamma2, "gamma2");
            if (Ok && MitH) Ok = T.AddDouble(&A->x2H, "x2H") && T.AddDouble(&A->y2H, "y2H");
            break;
        case 3:
            Ok = BewegungBinden(T, DrehNamen, Gesetz, n, G.s1, G.v1, G.a1) && T.AddIntegerTable(G.blkdef, "blkdef") &&
                 T.AddDouble(&A->e2, "e2") && T.AddDouble(&A->xA0, "xA0") && T.AddDouble(&A->yA0, "yA0");
            break;
        case 4:
            Ok = BewegungBinden(T, SchubNamen, Gesetz, n, G.s1, G.v1, G.a1) &&
                 T.AddIntegerTable(G.blkdef, "blkdef") && T.AddDouble(&A->e2, "e2") && T.AddDouble(&A->gamma2, "gamma2");
            break;
        case 5:
            Ok = BewegungBinden(T, KolbenNamen, Gesetz, n, G.s1, G.v1, G.a1) &&
                 T.AddIntegerTable(G.blkdef, "blkdef") && T.AddDouble(&A->r2, "r2") && T.AddDouble(&A->xA0, "xA0") &&
                 T.AddDouble(&A->yA0, "yA0") && T.AddDouble(&A->delta, "delta") && T.AddDouble(&A->rh, "rh") &&
                 T.AddDouble(&A->xH0, "xH0") && T.AddDouble(&A->yH0, "yH0") && T.AddFlag(&A->bb, "bb") &&
                 T.AddDouble(&A->xM0, "xM0") && T.AddDouble(&A->yM0, "yM0") && T.AddDouble(&A->x2P, "x2P") &&
                 T.AddDouble(&A->y2P, "y2P");
            break;
        case 6: {
            Ok = BewegungBinden(T, Kurbel1Namen, Gesetz, n, G.s1, G.v1, G.a1) &&
                 T.AddIntegerTable(G.blkdef, "blkdef") && T.AddDouble(&A->r2, "r2") && T.AddDouble(&A->xA0, "xA0") &&
                 T.AddDouble(&A->yA0, "yA0");
            if (Ok && MitH) Ok = T.AddDouble(&A->x2H, "x2H") && T.AddDouble(&A->y2H, "y2H");
            if (!Ok) break;
            // With a constant ratio the second crank binds only its start and the ratio "ian";
            // otherwise it gets a full motion of its own under the crank 2 names.
            if (G.Flags & GesetzKonstanteUebersetzung)
                Ok = G.s2 && T.AddDouble(&(*G.s2)[1], "ph2_anf") && T.AddDouble(G.Uebersetzung, "ian");
            else
                Ok = BewegungBinden(T, Kurbel2Namen, Gesetz, n, G.s2, G.v2, G.a2);
            auto *B = G.Antrieb2;
            // The second drive record's r2, xA0 and yA0 are bound under the names r3, xB0 and yB0.
            Ok = Ok && B && T.AddDouble(&B->r2, "r3") && T.AddDouble(&B->xA0, "xB0") && T.AddDouble(&B->yA0, "yB0");
            break;
        }
        default: Ok = false; break;
        }
    }
    return Ok;
}

} // namespace

template <class Gesetz>
bool TSymTable1::AntrAufbauen(const Gesetz &G, std::string *Fehler)
{
    Entries_.clear();
    // Count_ comes from the positions, clamped by SetCount, and is passed on so the "_end" index
    // stays in the table's range.
    SetCount(G.Stellungen);
    SetNumber(0);
    SetBlockCode(G.Antrieb);
    const bool Ok = AntriebEintraege(*this, G, Count_);
    if (!Ok && Fehler) *Fehler = InitAntrFehlerText;
    return Ok;
}

bool TSymTable1::InitAntr(const TAntriebsgesetz &G, std::string *Fehler) { return AntrAufbauen(G, Fehler); }
bool TSymTable1::InitAntr(const TAntriebsgesetzLesen &G, std::string *Fehler) { return AntrAufbauen(G, Fehler); }

bool DGBBlockLesen(TTextLeser &F, TDGBAbm *Rec, int Nummer, std::string *Fehler)
{
    // A null record or a number below 1 fails before any input is read.
    if (!Rec || Nummer < 1) return false;
    TSymTable1 T;
    return T.InitDGB(Nummer, Rec, Fehler) && T.ReadBlock(F);
}

bool DGBBlockSchreiben(TTextSchreiber &F, const TDGBAbm *Rec, int Nummer, std::string *Fehler)
{
    if (!Rec || Nummer < 1) return false;
    TSymTable1 T;
    return T.InitDGB(Nummer, Rec, Fehler) && T.WriteBlock(F);
}

bool AntriebBlockLesen(TTextLeser &F, const TAntriebsgesetz &Gesetz, std::string *Fehler)
{
    // Drive type 0 has no block and fails before any input is read.
    if (Gesetz.Antrieb == 0) return false;
    TSymTable1 T;
    return T.InitAntr(Gesetz, Fehler) && T.ReadBlock(F);
}

bool AntriebBlockSchreiben(TTextSchreiber &F, const TAntriebsgesetzLesen &Gesetz, std::string *Fehler)
{
    if (Gesetz.Antrieb == 0) return false;
    TSymTable1 T;
    return T.InitAntr(Gesetz, Fehler) && T.WriteBlock(F);
}

bool AntriebBlockSchreiben(TTextSchreiber &F, const TAntriebsgesetz &Gesetz, std::string *Fehler)
{
    // Writes through the write-only form of the law, so both overloads produce the same entries.
    return AntriebBlockSchreiben(F, AntriebsgesetzLesen(Gesetz), Fehler);
}
