/*
 * Holds an optimisation task: its variables with bounds, a requirements catalogue of target values
 * per position, and the actual values the analysis supplies. It reads and writes the task as the
 * section ":OptiDat" in this order: variable count, class line, one line per variable, one
 * catalogue line per position and, when a minimum transmission angle is required, that angle.
 * Reading parses into a copy and keeps it only when every line parsed. Variables refer to a
 * register by Id; OptVarNachStrukturAendern drops those the register no longer names, and
 * OptVarBinden ties the rest to the document.
 */
#include "OptAufgabe.h"

#include "FlEditCo.h"
#include "TextCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

std::string IntText(long long Value)
{
    // 24 characters hold any long long including its sign, so to_chars has room here.
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

// Words of a line separated by blanks (runs of blanks count as one separator).
std::vector<std::string_view> Woerter(std::string_view Line)
{
    std::vector<std::string_view> W;
    size_t P = 0;
    while (P < Line.size()) {
        while (P < Line.size() && (Line[P] == ' ' || Line[P] == '\t'))
            ++P;
        const size_t Start = P;
        while (P < Line.size() && Line[P] != ' ' && Line[P] != '\t')
            ++P;
        // Blanks and tabs separate words; leading and trailing runs give no empty words, so a
        // blank line gives an empty list.
        if (P > Start)
            W.push_back(Line.substr(Start, P - Start));
    }
    return W;
}

bool ZahlWort(std::string_view Wort, double &Value)
{
    return !Wort.empty() && StrToFlt(Wort, Value);
}

bool GanzzahlWort(std::string_view Wort, long &Value)
{
    // from_chars does not accept a leading '+', so it is dropped here. The rest must parse
    // completely, so "12a" fails, and so does a value out of range of long.
    if (!Wort.empty() && Wort.front() == '+')
        Wort.remove_prefix(1);
    auto Res = std::from_chars(Wort.data(), Wort.data() + Wort.size(), Value);
    return !Wort.empty() && Res.ec == std::errc() && Res.ptr == Wort.data() + Wort.size();
}

// The first word of a line as an integer.
bool GanzzahlZeile(std::string_view Line, long &Value)
{
    const auto W = Woerter(Line);
    return !W.empty() && GanzzahlWort(W[0], Value);
}

int KatIndex(int k)
{
    // Catalogue tables are 0-based, while positions count from 1.
    return k - 1;
}

// Classes whose catalogue lines are split at single blanks, a missing number counting as 0.
bool KatGeteilt(int Klasse)
{
    return Klasse == 128 || Klasse == 129 || Klasse == 132 || Klasse == 133;
}

} // namespace

std::vector<int> ForderungskatalogSpalten(int Klasse)
{
    // Gives, for each catalogue line, the order in which tables are written and read; e.g. class 3
    // uses tables 0, 2, 1, 3, 5. Classes not listed use all eight tables in order.
    switch (Klasse) {
    case 1:
    case 5:
        return {0, 1};
    case 2:
    case 6:
        return {0, 1, 3};
    case 3:
    case 7:
        return {0, 2, 1, 3, 5};
    case 4:
    case 8:
    case 130:
    case 131:
        return {0, 2, 4, 1, 3, 5};
    case 128:
    case 129:
        return {0, 2, 1, 3, 6, 7};
    case 132:
    case 133:
        return {0, 2, 1, 6, 7};
    case 134:
    case 135:
        return {0, 2, 4, 1};
    default:
        return {0, 1, 2, 3, 4, 5, 6, 7};
    }
}

// ---------------------------------------------------------------------------------------------
// Requirements catalogue

void ForderungskatalogClear(TForderungskatalog &C)
{
    // All eight tables: a cleared task must not carry the speed targets of an earlier one.
    std::memset(&C, 0, sizeof C);
}

void ForderungskatalogWerteClear(TForderungskatalog &C)
{
    // Clears only the first six tables; tables 6 and 7 keep their values.
    for (int t = 0; t < 6; ++t)
        for (double &v : C.T[t])
            v = 0;
    C.HatDaten = false;
}

void ForderungskatalogKlasseSetzen(TForderungskatalog &C, int NeueKlasse)
{
    // Values are dropped only when there are any and either there was no class or the kind changes
    // (as judged by KlasseUebertragung and KlasseFuehrung). Zurueckgesetzt records this for the
    // caller until ForderungskatalogResetFlagClear or a successful read clears it.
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
    // The count is clamped to 1 … FoKatStellungenMax, e.g. 0 becomes 1.
    if (n < 1)
        n = 1;
    if (n > FoKatStellungenMax)
        n = FoKatStellungenMax;
    C.Anzahl = static_cast<int16_t>(n);
}

int ForderungskatalogAnzahl(const TForderungskatalog &C)
{
    return C.Anzahl;
}

void ForderungskatalogResetFlagClear(TForderungskatalog &C)
{
    C.Zurueckgesetzt = false;
}

void ForderungskatalogSchreiben(const TForderungskatalog &C, std::vector<std::string> &Zeilen)
{
    const std::vector<int> Spalten = ForderungskatalogSpalten(C.Klasse);
    // Writes one line per position: values as FltToStr with 15 digits, separated by single blanks,
    // in the order from ForderungskatalogSpalten.
    const int n = C.Anzahl < FoKatStellungenMax ? C.Anzahl : FoKatStellungenMax;
    for (int k = 1; k <= n; ++k) {
        std::string Z;
        for (size_t s = 0; s < Spalten.size(); ++s) {
            if (s > 0)
                Z += ' ';
            Z += FltToStr(C.T[Spalten[s]][KatIndex(k)], 15);
        }
        Zeilen.push_back(std::move(Z));
    }
}

bool ForderungskatalogLesen(TForderungskatalog &C, const std::function<bool(std::string &)> &NaechsteZeile)
{
    const std::vector<int> Spalten = ForderungskatalogSpalten(C.Klasse);
    // Only these classes allow empty fields. The copy flags fill tables 3 and 5, which the line
    // does not carry, from table 1.
    const bool Geteilt = KatGeteilt(C.Klasse);
    const bool Kopie3 = C.Klasse == 132 || C.Klasse == 133 || C.Klasse == 134 || C.Klasse == 135;
    const bool Kopie5 = C.Klasse == 134 || C.Klasse == 135;
    const int n = C.Anzahl < FoKatStellungenMax ? C.Anzahl : FoKatStellungenMax;
    std::string Line;
    for (int k = 1; k <= n; ++k) {
        // Each position is its own line: a short line never reaches into the next one.
        if (!NaechsteZeile(Line))
            return false;
        double W[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        if (Geteilt) {
            // Splits at every single blank after trimming, so two blanks in a row make an empty
            // field that uses up a column with value 0. E.g. "1  2" for three columns gives 1, 0,
            // 2; a line with fewer fields leaves the remaining columns 0.
            const std::string_view T = TrimBlanks(Line);
            size_t P = 0;
            for (size_t s = 0; s < Spalten.size() && P <= T.size(); ++s) {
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
            // Other classes need at least one word per column; words beyond that are ignored.
            if (Worte.size() < Spalten.size())
                return false;
            for (size_t s = 0; s < Spalten.size(); ++s)
                if (!ZahlWort(Worte[s], W[s]))
                    return false;
        }
        const int i = KatIndex(k);
        // The position's first six tables are zeroed before the line's values go in, so a table
        // not on the line reads 0.
        for (int t = 0; t < 6; ++t)
            C.T[t][i] = 0;
        for (size_t s = 0; s < Spalten.size(); ++s)
            C.T[Spalten[s]][i] = W[s];
        if (Kopie3)
            C.T[3][i] = C.T[1][i];
        if (Kopie5)
            C.T[5][i] = C.T[1][i];
    }
    // A failure above returns early: the positions read so far stay stored and HatDaten is left
    // unchanged.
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
    std::memset(&I, 0, sizeof I);
    // The pointer is set explicitly; memset only zeroes its bytes.
    I.Ergebnis = nullptr;
}

bool IstWerteGueltig(const TIstWerte &I)
{
    return I.Gueltig;
}

int IstWerteAnzahl(const TIstWerte &I)
{
    return I.Gueltig ? I.Stellungen : 0;
}

bool IstWerteSchieberAbtrieb(const TIstWerte &I)
{
    return I.SchieberAbtrieb;
}

const double *IstWerteTabelle1(const TIstWerte &I)
{
    return I.Tabelle[0];
}

const double *IstWerteTabelle2(const TIstWerte &I)
{
    return I.Tabelle[1];
}

const double *IstWerteTabelle3(const TIstWerte &I)
{
    return I.Tabelle[2];
}

// ---------------------------------------------------------------------------------------------
// Task

void OptAufgabeInit(TOptimierungsAufgabe &T, TGetriebeDaten *D)
{
    T.MueMinSollRestriktEnabled = false;
    T.Dokument = D;
    VarRegInit(T.Register);
    IstWerteInit(T.IstWerte);
    // Dokument and Register are set before the clear, which leaves them and the restriction flag
    // untouched.
    OptAufgabeClear(T);
}

void OptAufgabeClear(TOptimierungsAufgabe &T)
{
    T.Klasse = 0;
    IstWerteClear(T.IstWerte);
    for (TOptVariable &V : T.Variablen)
        OptVarInit(V);
    T.Anzahl = 0;
    ForderungskatalogClear(T.Katalog);
    T.Definiert = false;
}

TGetriebeDaten *OptAufgabeDokument(const TOptimierungsAufgabe &T)
{
    return T.Dokument;
}

bool OptAufgabeDefiniert(const TOptimierungsAufgabe &T)
{
    return T.Definiert;
}

int OptAufgabeKlasse(const TOptimierungsAufgabe &T)
{
    return T.Klasse;
}

int OptVarAnzahl(const TOptimierungsAufgabe &T)
{
    return T.Definiert ? T.Anzahl : 0;
}

void OptVarUntereSchranken(const TOptimierungsAufgabe &T, double Werte[OptVarMax])
{
    // Slots beyond Anzahl are reported as 0; likewise an empty name and Id 0 in OptVarNamenUndIds.
    for (int i = 0; i < OptVarMax; ++i)
        Werte[i] = i < T.Anzahl ? OptVarUntere(T.Variablen[i]) : 0;
}

void OptVarObereSchranken(const TOptimierungsAufgabe &T, double Werte[OptVarMax])
{
    for (int i = 0; i < OptVarMax; ++i)
        Werte[i] = i < T.Anzahl ? OptVarObere(T.Variablen[i]) : 0;
}

void OptVarWerte(const TOptimierungsAufgabe &T, double Werte[OptVarMax])
{
    for (int i = 0; i < OptVarMax; ++i)
        Werte[i] = i < T.Anzahl ? OptVarWert(T.Variablen[i]) : 0;
}

void OptVarNamenUndIds(const TOptimierungsAufgabe &T, std::string Namen[OptVarMax], uint16_t Ids[OptVarMax])
{
    for (int i = 0; i < OptVarMax; ++i) {
        Namen[i] = i < T.Anzahl ? OptVarName(T.Variablen[i]) : std::string();
        Ids[i] = i < T.Anzahl ? OptVarId(T.Variablen[i]) : 0;
    }
}

void OptVarSchrankenSetzen(TOptimierungsAufgabe &T, const double Untere[OptVarMax], const double Obere[OptVarMax],
                           bool &Changed)
{
    // Changed is only ever set to true, so the caller starts it false. Slots beyond Anzahl are
    // zeroed without counting as a change.
    for (int i = 0; i < OptVarMax; ++i) {
        TOptVariable &V = T.Variablen[i];
        if (i >= T.Anzahl) {
            V.Untere = 0;
            V.Obere = 0;
            continue;
        }
        // The negated comparison also counts a NaN in either bound as a change.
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
    if (T.Dokument == nullptr)
        return;
    for (int i = 0; i < T.Anzahl && i < OptVarMax; ++i)
        OptVarBindenEinzeln(T.Variablen[i], *T.Dokument);
}

void OptVarLoesen(TOptimierungsAufgabe &T)
{
    for (int i = 0; i < T.Anzahl && i < OptVarMax; ++i)
        OptVarBindungLoesen(T.Variablen[i]);
}

int OptVarNachStrukturAendern(TOptimierungsAufgabe &T)
{
    int Behalten = 0;
    const int Alt = T.Anzahl < OptVarMax ? T.Anzahl : OptVarMax;
    for (int i = 0; i < Alt; ++i) {
        // V is a copy because Neu may be this same slot (Behalten never exceeds i) and OptVarInit
        // clears that slot.
        const TOptVariable V = T.Variablen[i];
        if (VarRegName(T.Register, V.Id).empty())
            continue;
        // Kept variables move to the front in their order and take the register's current short
        // name. Example: of five variables, if the second and fourth Id no longer have a name,
        // three remain and 2 is returned.
        TOptVariable &Neu = T.Variablen[Behalten++];
        OptVarInit(Neu);
        OptVarIdSetzen(Neu, V.Id);
        OptVarGrenzenSetzen(Neu, V.Untere, V.Obere);
        OptVarNameSetzen(Neu, VarRegKurzname(T.Register, V.Id));
    }
    for (int i = Behalten; i < OptVarMax; ++i)
        OptVarInit(T.Variablen[i]);
    T.Anzahl = static_cast<uint16_t>(Behalten);
    return Alt - Behalten;
}

void IstwerteUebernehmen(TOptimierungsAufgabe &T)
{
    const int n = IstWerteAnzahl(T.IstWerte);
    // Actual tables are 0-based by position. They go to catalogue tables 0, 2 and 4 of the same
    // position, up to the smaller of their count and FoKatStellungenMax.
    for (int k = 1; k <= n && k <= FoKatStellungenMax; ++k) {
        T.Katalog.T[0][KatIndex(k)] = T.IstWerte.Tabelle[0][k - 1];
        T.Katalog.T[2][KatIndex(k)] = T.IstWerte.Tabelle[1][k - 1];
        T.Katalog.T[4][KatIndex(k)] = T.IstWerte.Tabelle[2][k - 1];
    }
}

// ---------------------------------------------------------------------------------------------
// Section ":OptiDat"

bool OptiDatSchreiben(const TOptimierungsAufgabe &T, std::vector<std::string> &Zeilen)
{
    // An undefined task writes nothing and still reports success.
    if (!T.Definiert)
        return true;
    const bool MitMue = T.Katalog.MueMinSoll > 0;
    Zeilen.push_back(IntText(T.Anzahl));
    // A required angle is marked by adding 8 to the class, e.g. class 4 is written as 12; the
    // reader subtracts it again.
    Zeilen.push_back(IntText(T.Klasse + (MitMue ? 8 : 0)));
    for (int i = 0; i < T.Anzahl && i < OptVarMax; ++i)
        Zeilen.push_back(OptVarText(T.Variablen[i]));
    ForderungskatalogSchreiben(T.Katalog, Zeilen);
    if (MitMue)
        Zeilen.push_back(FltToStr(T.Katalog.MueMinSoll, 15));
    return true;
}

namespace {

bool OptiDatLesenIn(TOptimierungsAufgabe &T, const std::function<bool(std::string &)> &NaechsteZeile)
{
    std::string Line;
    long m = 0;
    if (!NaechsteZeile(Line) || !GanzzahlZeile(Line, m))
        return false;
    // A count of 0 means no task: the read succeeds and the task stays undefined.
    if (m == 0)
        return true;
    if (m < 2 || m > OptVarMax)
        return false;

    if (!NaechsteZeile(Line))
        return false;
    long Klasse = 0;
    bool MitMue = false;
    // A class line starting with a digit is the numeric notation; anything else is the older
    // notation below.
    if (!Line.empty() && Line[0] >= '0' && Line[0] <= '9') {
        if (!GanzzahlZeile(Line, Klasse))
            return false;
        // Classes 9 … 16 and 136 … 143 carry the angle marker, e.g. 12 becomes class 4 with an
        // angle.
        if ((Klasse >= 9 && Klasse <= 16) || (Klasse >= 136 && Klasse <= 143)) {
            MitMue = true;
            Klasse -= 8;
        }
        if (!KlasseUebertragung(Klasse) && !KlasseFuehrung(Klasse))
            return false;
    } else {
        // Older notation: "*" announces the angle, "F" a guidance task; the class follows as an
        // index on the next line, and one more line is not used.
        std::string_view Kennung = Line;
        if (!Kennung.empty() && Kennung[0] == '*') {
            MitMue = true;
            Kennung.remove_prefix(1);
        }
        const bool Fuehrung = !Kennung.empty() && Kennung[0] == 'F';
        static const int Ohne[8] = {1, 2, 3, 5, 6, 7, 4, 8};
        static const int Mit[8] = {128, 132, 134, 135, 129, 133, 130, 131};
        long Index = 0;
        if (!NaechsteZeile(Line) || !GanzzahlZeile(Line, Index) || Index < 1 || Index > 8)
            return false;
        // The index picks the class from one of two tables; "F" selects the second.
        Klasse = Fuehrung ? Mit[Index - 1] : Ohne[Index - 1];
        if (!NaechsteZeile(Line))
            return false;
    }

    for (long i = 0; i < m; ++i) {
        if (!NaechsteZeile(Line))
            return false;
        const auto W = Woerter(Line);
        long Id = 0;
        double Untere = 0, Obere = 0;
        // Each variable line needs an Id, a lower bound and an upper bound; further words are
        // ignored. The Id must fit uint16_t and be known to the register.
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

    ForderungskatalogClear(T.Katalog);
    ForderungskatalogKlasseSetzen(T.Katalog, static_cast<int>(Klasse));
    // The catalogue is read with the class as stored, so its columns match the file; the class is
    // collapsed only afterwards.
    ForderungskatalogAnzahlSetzen(T.Katalog, OptAufgabeStellungen(T));
    if (!ForderungskatalogLesen(T.Katalog, NaechsteZeile))
        return false;
    // Classes 1 … 4 become 4 and 5 … 8 become 8, in both the task and the catalogue; e.g. a stored
    // 2 becomes 4.
    if (Klasse >= 1 && Klasse <= 4)
        Klasse = 4;
    else if (Klasse >= 5 && Klasse <= 8)
        Klasse = 8;
    T.Klasse = static_cast<uint16_t>(Klasse);
    T.Katalog.Klasse = static_cast<int16_t>(Klasse);

    if (MitMue) {
        double Mue = 0;
        const auto W = NaechsteZeile(Line) ? Woerter(Line) : std::vector<std::string_view>();
        // The angle line comes last and must hold a value from 0 to 90 degrees.
        if (W.empty() || !ZahlWort(W[0], Mue) || Mue < 0 || Mue > 90)
            return false;
        T.Katalog.MueMinSoll = Mue;
    }
    T.Definiert = true;
    return true;
}

} // namespace

bool OptiDatLesen(TOptimierungsAufgabe &T, const std::function<bool(std::string &)> &NaechsteZeile)
{
    // T is cleared first, so after a failure it is an empty task, not the one it held before. The
    // copy keeps Dokument and Register.
    OptAufgabeClear(T);
    // Read into a copy, so that a section that fails leaves no half-read task behind.
    auto Neu = std::make_unique<TOptimierungsAufgabe>(T);
    if (!OptiDatLesenIn(*Neu, NaechsteZeile))
        return false;
    T = *Neu;
    return true;
}
