/*
 * Keeps the data side of the synthesis task: the requirements catalogue with its per-position file
 * lines, the actual values copied from the analysis of the active output group, the variable slots
 * with their bounds, and the ":OptiDat" section of a document file. Arrays are used from index 1:
 * positions 1 … n, variables 1 … Anzahl, with slots above Anzahl zeroed or reinitialised. The
 * writer emits the variable count, the class (plus 8 when µ_min is set), one line per variable,
 * one catalogue line per document position and the optional angle. The reader accepts that layout
 * and an older notation, and leaves the task cleared on any failure.
 */
#include "selkan/engine/OptiAufgabe.h"

#include "shared/FlEditCo.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/TextCodec.h"
#include "shared/TextDatei.h"
#include "shared/Tools1.h"
#include "selkan/engine/ZahlText.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

std::string IntText(long long Value)
{
    // 24 bytes hold any 64-bit value with its sign.
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

bool IstLeer(char c)
{
    // Carriage return counts as blank, so a line ending in CR splits like any other.
    return c == ' ' || c == '\t' || c == '\r';
}

// Words of a line separated by runs of blanks.
std::vector<std::string_view> Woerter(std::string_view Line)
{
    // A blank or empty line gives no words; " 1  2\t3" gives "1", "2", "3".
    std::vector<std::string_view> W;
    size_t P = 0;
    while (P < Line.size()) {
        while (P < Line.size() && IstLeer(Line[P]))
            ++P;
        const size_t Start = P;
        while (P < Line.size() && !IstLeer(Line[P]))
            ++P;
        if (P > Start)
            W.push_back(Line.substr(Start, P - Start));
    }
    return W;
}

bool ZahlWort(std::string_view Wort, double &Value)
{
    // An empty word fails before DateiTextZuDouble is asked.
    return !Wort.empty() && DateiTextZuDouble(Wort, Value);
}

bool GanzzahlWort(std::string_view Wort, long &Value)
{
    // One leading '+' is dropped because from_chars rejects it; the whole word must be consumed,
    // so "12a" and a lone "+" fail.
    if (!Wort.empty() && Wort.front() == '+')
        Wort.remove_prefix(1);
    if (Wort.empty())
        return false;
    auto Res = std::from_chars(Wort.data(), Wort.data() + Wort.size(), Value);
    return Res.ec == std::errc() && Res.ptr == Wort.data() + Wort.size();
}

// The first word of a line as an integer.
bool GanzzahlZeile(std::string_view Line, long &Value)
{
    // Only the first word counts; the rest of the line is ignored.
    const auto W = Woerter(Line);
    return !W.empty() && GanzzahlWort(W[0], Value);
}

// Classes whose catalogue lines are split at single blanks, a missing number counting as 0.
bool KatGeteilt(int Klasse)
{
    return Klasse == 128 || Klasse == 129 || Klasse == 132 || Klasse == 133;
}

bool Schreiben(TTextSchreiber &Datei, const std::string &Zeile)
{
    return Datei.WriteLine(Zeile);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Requirements catalogue

int ForderungskatalogSpalten(int Klasse, int Spalten[8])
{
    // Each class stores its own tables in a fixed file order, values before weights, e.g. class 3
    // writes T0, T2 then weights T1, T3, T5. Any other class falls back to all eight tables in
    // order. The count is returned and that many entries are written to Spalten.
    static const int K15[] = {0, 1};
    static const int K26[] = {0, 1, 3};
    static const int K37[] = {0, 2, 1, 3, 5};
    static const int K48[] = {0, 2, 4, 1, 3, 5};
    static const int K128[] = {0, 2, 1, 3, 6, 7};
    static const int K132[] = {0, 2, 1, 6, 7};
    static const int K134[] = {0, 2, 4, 1};
    static const int Alle[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int *Q = Alle;
    int n = 8;
    switch (Klasse) {
    case 1: case 5: Q = K15; n = 2; break;
    case 2: case 6: Q = K26; n = 3; break;
    case 3: case 7: Q = K37; n = 5; break;
    case 4: case 8: case 130: case 131: Q = K48; n = 6; break;
    case 128: case 129: Q = K128; n = 6; break;
    case 132: case 133: Q = K132; n = 5; break;
    case 134: case 135: Q = K134; n = 4; break;
    default: break;
    }
    for (int i = 0; i < n; ++i)
        Spalten[i] = Q[i];
    return n;
}

void ForderungskatalogClear(TForderungskatalog &C)
{
    // All eight tables: a cleared task must not keep the speed targets of an earlier one.
    C = TForderungskatalog{};
}

void ForderungskatalogWerteClear(TForderungskatalog &C)
{
    // Only the value and weight tables 0 … 5 are cleared; the speed tables 6 and 7 keep their
    // values.
    for (int t = 0; t <= 5; ++t)
        C.T[t].Fill(0);
    C.HatDaten = false;
}

void ForderungskatalogKlasseSetzen(TForderungskatalog &C, int NeueKlasse)
{
    // The kind changes from a cleared catalogue (class 0) or between transmission and guidance; 3
    // → 7 keeps the values, 3 → 130 discards them if there were any.
    const bool ArtGeaendert = C.Klasse == 0 || KlasseUebertragung(C.Klasse) != KlasseUebertragung(NeueKlasse) ||
                              KlasseFuehrung(C.Klasse) != KlasseFuehrung(NeueKlasse);
    if (C.HatDaten && ArtGeaendert) {
        ForderungskatalogWerteClear(C);
        C.Zurueckgesetzt = true;
    }
    C.Klasse = static_cast<int16_t>(NeueKlasse);
}

void ForderungskatalogAnzahlSetzen(TForderungskatalog &C, int n)
{
    // Clamped to 1 … MaxStellungen, so 0 or a negative count still gives one position.
    C.Anzahl = static_cast<int16_t>(n < 1 ? 1 : n > MaxStellungen ? MaxStellungen : n);
}

int ForderungskatalogAnzahl(const TForderungskatalog &C)
{
    return C.Anzahl;
}

void ForderungskatalogResetFlagClear(TForderungskatalog &C)
{
    C.Zurueckgesetzt = false;
}

bool ForderungskatalogSchreiben(const TForderungskatalog &C, TTextSchreiber &Datei)
{
    int Spalten[8];
    const int m = ForderungskatalogSpalten(C.Klasse, Spalten);
    const int n = C.Anzahl < MaxStellungen ? C.Anzahl : MaxStellungen;
    // Each position k becomes one line of the class's tables joined by single blanks, each value
    // with FltToStr(…, 15); the first failed write ends the catalogue with False.
    for (int k = 1; k <= n; ++k) {
        std::string Z;
        for (int s = 0; s < m; ++s) {
            if (s > 0)
                Z += ' ';
            Z += FltToStr(C.T[Spalten[s]][k], 15);
        }
        if (!Schreiben(Datei, Z))
            return false;
    }
    return true;
}

bool ForderungskatalogLesen(TForderungskatalog &C, TTextLeser &Datei)
{
    int Spalten[8];
    const int m = ForderungskatalogSpalten(C.Klasse, Spalten);
    // Split classes take fields between single blanks, so an empty field (two blanks in a row or a
    // short line) reads as 0; the other classes need at least m words and ignore any extra.
    const bool Geteilt = KatGeteilt(C.Klasse);
    // Classes 132 … 135 store no T3 in the file, and 134, 135 no T5 either; both are copied from
    // T1 after each line.
    const bool Kopie3 = C.Klasse >= 132 && C.Klasse <= 135;
    const bool Kopie5 = C.Klasse == 134 || C.Klasse == 135;
    const int n = C.Anzahl < MaxStellungen ? C.Anzahl : MaxStellungen;
    std::string Line;
    for (int k = 1; k <= n; ++k) {
        // Every position is a line of its own: a short line never reaches into the next one,
        // and a line that is not numbers (such as the next section's tag) fails the read.
        if (!Datei.ReadLine(Line))
            return false;
        double W[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        if (Geteilt) {
            const std::string_view T = TrimBlanks(Line);
            size_t P = 0;
            // Once P passes the end of the line the loop stops, leaving the remaining fields at 0.
            for (int s = 0; s < m && P <= T.size(); ++s) {
                size_t Ende = T.find(' ', P);
                if (Ende == std::string_view::npos)
                    Ende = T.size();
                const std::string_view Feld = T.substr(P, Ende - P);
                if (!Feld.empty() && !ZahlWort(Feld, W[s]))
                    return false;
                P = Ende + 1;
            }
        } else {
            const auto Worte = Woerter(Line);
            if (static_cast<int>(Worte.size()) < m)
                return false;
            for (int s = 0; s < m; ++s)
                if (!ZahlWort(Worte[s], W[s]))
                    return false;
        }
        // Tables 0 … 5 of the position are zeroed first, so tables the class does not store end as
        // 0 instead of keeping earlier values.
        for (int t = 0; t <= 5; ++t)
            C.T[t][k] = 0;
        for (int s = 0; s < m; ++s)
            C.T[Spalten[s]][k] = W[s];
        if (Kopie3)
            C.T[3][k] = C.T[1][k];
        if (Kopie5)
            C.T[5][k] = C.T[1][k];
    }
    // Only a complete read marks the catalogue as holding data and clears the reset flag.
    C.HatDaten = true;
    C.Zurueckgesetzt = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Actual values

void IstWerteInit(TIstWerte &I)
{
    IstWerteClear(I);
}

void IstWerteClear(TIstWerte &I)
{
    // Value-initialisation zeroes every field, Gueltig and the result pointer included.
    I = TIstWerte{};
}

void IstWerteBerechnen(TGetriebeDaten &D)
{
    TIstWerte &I = D.Aufgabe.IstWerte;
    // Cleared first, so every early return leaves the actual values invalid.
    IstWerteClear(I);
    const int Klasse = D.Aufgabe.Klasse;
    if (!(KlasseUebertragung(Klasse) || KlasseFuehrung(Klasse)) || !D.AnalyseGueltig)
        return;
    const int n = D.Steuerung.Stellungen;
    const int g = D.Struktur.AktDGB;
    // The analysis must match the document's current position count and active group, and that
    // group's result must exist with the structure's group type.
    if (n < 1 || n > MaxStellungen || n != D.Analyse.Stellungen)
        return;
    if (g < 1 || g > MaxDGB || g != D.Analyse.AktDGB)
        return;
    const TDGBErgebnis *E = D.Analyse.DGB[g].get();
    if (E == nullptr || E->Typ != D.Struktur.DGBTyp[g])
        return;

    I.Klasse = static_cast<uint16_t>(Klasse);
    I.Stellungen = n;
    I.AktDGB = g;
    I.DGBTyp = E->Typ;
    I.AnalyseGueltig = true;
    I.SchieberAbtrieb = E->Typ == 2 || E->Typ == 4 || E->Typ == 8;
    // Transmission copies position, speed and acceleration of the output per position.
    if (KlasseUebertragung(Klasse)) {
        for (int k = 1; k <= n; ++k) {
            I.Tabelle[1][k] = E->Lage[k];
            I.Tabelle[2][k] = E->Geschw[k];
            I.Tabelle[3][k] = E->Beschl[k];
        }
        // Classes 5 … 8 shift the positions so the smallest is 0, e.g. 10, 12, 15 becomes 0, 2, 5.
        if (Klasse >= 5) {
            double Min = I.Tabelle[1][1];
            for (int k = 2; k <= n; ++k)
                if (I.Tabelle[1][k] < Min)
                    Min = I.Tabelle[1][k];
            for (int k = 1; k <= n; ++k)
                I.Tabelle[1][k] -= Min;
        }
    } else {
        // Guidance copies the path of point S for odd classes (bit 1), else of point K, as x, y
        // and beta.
        const TPunktTabelle &P = (Klasse & 1) ? E->S : E->K;
        for (int k = 1; k <= n; ++k) {
            I.Tabelle[1][k] = P.x[k];
            I.Tabelle[2][k] = P.y[k];
            I.Tabelle[3][k] = P.beta[k];
        }
    }
    I.MueMin = D.Analyse.MueMin;
    I.Gueltig = true;
}

const TDGBErgebnis *IstWerteErgebnis(const TIstWerte &I, const TGetriebeDaten &D)
{
    // The result comes from the document's analysis by the stored group number, and only while the
    // values are valid and that number is in range.
    if (!I.Gueltig || I.AktDGB < 1 || I.AktDGB > MaxDGB)
        return nullptr;
    return D.Analyse.DGB[I.AktDGB].get();
}

bool IstWerteGueltig(const TIstWerte &I)
{
    return I.Gueltig;
}

int IstWerteAnzahl(const TIstWerte &I)
{
    // 0 when invalid, so loops over positions run no times.
    return I.Gueltig ? I.Stellungen : 0;
}

bool IstWerteSchieberAbtrieb(const TIstWerte &I)
{
    return I.SchieberAbtrieb;
}

const TGstDoubles &IstWerteTabelle1(const TIstWerte &I)
{
    return I.Tabelle[1];
}

const TGstDoubles &IstWerteTabelle2(const TIstWerte &I)
{
    return I.Tabelle[2];
}

const TGstDoubles &IstWerteTabelle3(const TIstWerte &I)
{
    return I.Tabelle[3];
}

// ---------------------------------------------------------------------------------------------
// Task

void OptAufgabeInit(TOptimierungsAufgabe &T)
{
    // Only this sets the restriction flag and the register; OptAufgabeClear leaves both as they
    // are.
    T.MueMinSollRestriktEnabled = false;
    VarRegInit(T.Register);
    IstWerteInit(T.IstWerte);
    OptAufgabeClear(T);
}

void OptAufgabeClear(TOptimierungsAufgabe &T)
{
    T.Klasse = 0;
    IstWerteClear(T.IstWerte);
    // Every slot is reinitialised, not just the first Anzahl.
    for (TOptVariable &V : T.Variablen)
        OptVarInit(V);
    T.Anzahl = 0;
    ForderungskatalogClear(T.Katalog);
    T.Definiert = false;
}

int OptAufgabeStellungen(const TGetriebeDaten &D)
{
    return D.Steuerung.Stellungen;
}

bool OptAufgabeDefiniert(const TOptimierungsAufgabe &T)
{
    return T.Definiert;
}

int OptAufgabeKlasse(const TOptimierungsAufgabe &T)
{
    return T.Klasse;
}

void OptAufgabeSetModified(TGetriebeDaten &D)
{
    D.Geaendert = true;
}

bool OptAufgabeRegisterAufbauen(TGetriebeDaten &D)
{
    return VarRegAufbauen(D.Aufgabe.Register, D.Struktur, D.Steuerung);
}

int OptVarAnzahl(const TOptimierungsAufgabe &T)
{
    // An undefined task reports no variables even while Anzahl is set.
    return T.Definiert ? T.Anzahl : 0;
}

void OptVarUntereSchranken(const TOptimierungsAufgabe &T, TOptVarDoubles &Werte)
{
    for (int i = 1; i <= MaxOptVariablen; ++i)
        Werte[i] = i <= T.Anzahl ? OptVarUntere(T.Variablen[i]) : 0;
}

void OptVarObereSchranken(const TOptimierungsAufgabe &T, TOptVarDoubles &Werte)
{
    for (int i = 1; i <= MaxOptVariablen; ++i)
        Werte[i] = i <= T.Anzahl ? OptVarObere(T.Variablen[i]) : 0;
}

void OptVarWerte(const TOptimierungsAufgabe &T, const TGetriebeDaten &D, TOptVarDoubles &Werte)
{
    for (int i = 1; i <= MaxOptVariablen; ++i)
        Werte[i] = i <= T.Anzahl ? OptVarWert(T.Variablen[i], D) : 0;
}

void OptVarNamenUndIds(const TOptimierungsAufgabe &T, RangeArray<std::string, 1, MaxOptVariablen> &Namen,
                       RangeArray<uint16_t, 1, MaxOptVariablen> &Ids)
{
    for (int i = 1; i <= MaxOptVariablen; ++i) {
        Namen[i] = i <= T.Anzahl ? OptVarName(T.Variablen[i]) : std::string();
        Ids[i] = i <= T.Anzahl ? OptVarId(T.Variablen[i]) : 0;
    }
}

void OptVarSchrankenSetzen(TOptimierungsAufgabe &T, const TOptVarDoubles &Untere, const TOptVarDoubles &Obere,
                           bool &Changed)
{
    // Slots above Anzahl are zeroed without counting as a change; a bound counts only when it
    // differs by 1e-9 or more. Changed is only ever set, so the caller starts it at false.
    for (int i = 1; i <= MaxOptVariablen; ++i) {
        TOptVariable &V = T.Variablen[i];
        if (i > T.Anzahl) {
            V.Untere = 0;
            V.Obere = 0;
            continue;
        }
        if (!(std::fabs(V.Untere - Untere[i]) < 1e-9)) {
            V.Untere = Untere[i];
            Changed = true;
        }
        if (!(std::fabs(V.Obere - Obere[i]) < 1e-9)) {
            V.Obere = Obere[i];
            Changed = true;
        }
    }
}

void OptVarBinden(TOptimierungsAufgabe &T)
{
    for (int i = 1; i <= T.Anzahl && i <= MaxOptVariablen; ++i)
        OptVarBindenEinzeln(T.Variablen[i]);
}

void OptVarLoesen(TOptimierungsAufgabe &T)
{
    for (int i = 1; i <= T.Anzahl && i <= MaxOptVariablen; ++i)
        OptVarBindungLoesen(T.Variablen[i]);
}

int OptVarNachStrukturAendern(TOptimierungsAufgabe &T)
{
    // Drops variables whose Id has no name in the register and moves the rest down, keeping Id and
    // bounds and taking the register's current short name. Returns the number dropped: 5 variables
    // with 2 unknown Ids leave 3 in slots 1 … 3 and return 2.
    const int Alt = T.Anzahl < MaxOptVariablen ? T.Anzahl : MaxOptVariablen;
    int Behalten = 0;
    for (int i = 1; i <= Alt; ++i) {
        const uint16_t Id = T.Variablen[i].Id;
        if (VarRegName(T.Register, Id).empty())
            continue;
        // Id and bounds are read before slot Behalten is reinitialised, which can be the same
        // slot.
        const double Untere = T.Variablen[i].Untere, Obere = T.Variablen[i].Obere;
        TOptVariable &Neu = T.Variablen[++Behalten];
        OptVarInit(Neu);
        OptVarIdSetzen(Neu, Id);
        OptVarGrenzenSetzen(Neu, Untere, Obere);
        OptVarNameSetzen(Neu, VarRegKurzname(T.Register, Id));
    }
    for (int i = Behalten + 1; i <= MaxOptVariablen; ++i)
        OptVarInit(T.Variablen[i]);
    T.Anzahl = static_cast<uint16_t>(Behalten);
    return Alt - Behalten;
}

void IstwerteUebernehmen(TOptimierungsAufgabe &T)
{
    // Copies the actual values into the value tables 0, 2 and 4 and leaves the weights; nothing
    // happens while the actual values are invalid.
    const int n = IstWerteAnzahl(T.IstWerte);
    for (int k = 1; k <= n && k <= MaxStellungen; ++k) {
        T.Katalog.T[0][k] = T.IstWerte.Tabelle[1][k];
        T.Katalog.T[2][k] = T.IstWerte.Tabelle[2][k];
        T.Katalog.T[4][k] = T.IstWerte.Tabelle[3][k];
    }
}

void ForderungskatalogBezugSetzen(TOptimierungsAufgabe &T, const TGetriebeDaten &D)
{
    // Only defined guidance tasks with plane positions (bit 2) take the angle.
    if (!T.Definiert || !KlasseFuehrung(T.Klasse) || (T.Klasse & 2) == 0)
        return;
    const int g = D.Struktur.AktDGB;
    if (g < 1 || g > MaxDGB)
        return;
    const TDGBAbm &A = D.Abmessungen.DGB[g];
    T.Katalog.T[4][1] = (T.Klasse & 1) ? A.w4D : A.w3K;
}

// ---------------------------------------------------------------------------------------------
// Section ":OptiDat"

bool OptiDatSchreiben(const TOptimierungsAufgabe &T, TTextSchreiber &Datei, int Stellungen)
{
    // An undefined task writes nothing, not even the tag, and counts as success.
    if (!T.Definiert)
        return true;
    // A positive µ_min is flagged by adding 8 to the class, e.g. 130 is written as 138, which the
    // reader maps back.
    const bool MitMue = T.Katalog.MueMinSoll > 0;
    if (!Schreiben(Datei, ":OptiDat") || !Schreiben(Datei, IntText(T.Anzahl)) ||
        !Schreiben(Datei, IntText(T.Klasse + (MitMue ? 8 : 0))))
        return false;
    for (int i = 1; i <= T.Anzahl && i <= MaxOptVariablen; ++i)
        if (!Schreiben(Datei, OptVarText(T.Variablen[i])))
            return false;
    // The reader takes one line per position of the document; a catalogue left at another number
    // of positions must not make the file unreadable.
    if (Stellungen >= 1 && Stellungen != T.Katalog.Anzahl) {
        // The copy's position count is set to the document's, clamped, so the file holds as many
        // catalogue lines as the reader will ask for.
        TForderungskatalog C = T.Katalog;
        ForderungskatalogAnzahlSetzen(C, Stellungen);
        if (!ForderungskatalogSchreiben(C, Datei))
            return false;
    } else if (!ForderungskatalogSchreiben(T.Katalog, Datei)) {
        return false;
    }
    // The angle line follows the catalogue only when flagged.
    return !MitMue || Schreiben(Datei, FltToStr(T.Katalog.MueMinSoll, 15));
}

namespace {

bool OptiDatLesenIn(TOptimierungsAufgabe &T, TTextLeser &Datei, int Stellungen)
{
    std::string Line;
    long m = 0;
    // The first line holds the variable count; 0 is an empty section that succeeds with the task
    // left undefined.
    if (!Datei.ReadLine(Line) || !GanzzahlZeile(Line, m))
        return false;
    if (m == 0)
        return true;
    if (m < 2 || m > MaxOptVariablen)
        return false;

    if (!Datei.ReadLine(Line))
        return false;
    long Klasse = 0;
    bool MitMue = false;
    // A leading digit means the numeric class line; anything else is the older notation.
    const char32_t Erstes = FirstChar(Line);
    if (Erstes >= U'0' && Erstes <= U'9') {
        if (!GanzzahlZeile(Line, Klasse))
            return false;
        // 9 … 16 and 136 … 143 announce an angle line, e.g. 138 → class 130 with MitMue.
        if ((Klasse >= 9 && Klasse <= 16) || (Klasse >= 136 && Klasse <= 143)) {
            MitMue = true;
            Klasse -= 8;
        }
        if (!KlasseUebertragung(Klasse) && !KlasseFuehrung(Klasse))
            return false;
    } else {
        // Older notation: "*" announces the angle, "F" a guidance task; the class follows as an
        // index on the next line, and the line after that is not used.
        std::string_view Kennung = Line;
        if (!Kennung.empty() && Kennung.front() == '*') {
            MitMue = true;
            Kennung.remove_prefix(1);
        }
        const bool Fuehrung = !Kennung.empty() && Kennung.front() == 'F';
        // The older index 1 … 8 maps through these tables: "F" with index 2 gives 132, no "F" with
        // index 7 gives 4.
        static const int Ohne[8] = {1, 2, 3, 5, 6, 7, 4, 8};
        static const int Mit[8] = {128, 132, 134, 135, 129, 133, 130, 131};
        long Index = 0;
        if (!Datei.ReadLine(Line) || !GanzzahlZeile(Line, Index) || Index < 1 || Index > 8)
            return false;
        Klasse = Fuehrung ? Mit[Index - 1] : Ohne[Index - 1];
        if (!Datei.ReadLine(Line))
            return false;
    }

    // Each variable line needs an integer Id and two bounds; the Id is checked against the task's
    // register as it stands.
    for (int i = 1; i <= m; ++i) {
        if (!Datei.ReadLine(Line))
            return false;
        const auto W = Woerter(Line);
        long Id = 0;
        double Untere = 0, Obere = 0;
        if (W.size() < 3 || !GanzzahlWort(W[0], Id) || !ZahlWort(W[1], Untere) || !ZahlWort(W[2], Obere))
            return false;
        if (Id < 1 || Id > 65535 || !VarRegGueltig(T.Register, static_cast<uint16_t>(Id)))
            return false;
        TOptVariable &V = T.Variablen[i];
        OptVarInit(V);
        OptVarIdSetzen(V, static_cast<uint16_t>(Id));
        OptVarNameSetzen(V, VarRegKurzname(T.Register, static_cast<uint16_t>(Id)));
        OptVarGrenzenSetzen(V, Untere, Obere);
    }
    T.Anzahl = static_cast<uint16_t>(m);

    // The catalogue is read with the class from the file, so its columns match what was written,
    // and with the document's position count.
    ForderungskatalogClear(T.Katalog);
    ForderungskatalogKlasseSetzen(T.Katalog, static_cast<int>(Klasse));
    ForderungskatalogAnzahlSetzen(T.Katalog, Stellungen);
    if (!ForderungskatalogLesen(T.Katalog, Datei))
        return false;
    // Only after the catalogue is read are transmission classes folded to 4 or 8 for task and
    // catalogue; a file class 6 is read with the columns of 6 and kept as 8.
    if (Klasse >= 1 && Klasse <= 4)
        Klasse = 4;
    else if (Klasse >= 5 && Klasse <= 8)
        Klasse = 8;
    T.Klasse = static_cast<uint16_t>(Klasse);
    T.Katalog.Klasse = static_cast<int16_t>(Klasse);

    if (MitMue) {
        double Mue = 0;
        if (!Datei.ReadLine(Line))
            return false;
        const auto W = Woerter(Line);
        // The angle line must start with a number in 0 … 90.
        if (W.empty() || !ZahlWort(W[0], Mue) || Mue < 0 || Mue > 90)
            return false;
        T.Katalog.MueMinSoll = Mue;
    }
    // Defined only after every part of the section was read.
    T.Definiert = true;
    return true;
}

} // namespace

bool OptiDatLesen(TOptimierungsAufgabe &T, TTextLeser &Datei, int Stellungen)
{
    // The reader starts on cleared slots and catalogue.
    OptAufgabeClear(T);
    if (OptiDatLesenIn(T, Datei, Stellungen))
        return true;
    // Nothing half-read stays behind.
    OptAufgabeClear(T);
    return false;
}
