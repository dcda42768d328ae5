/*
 * Moves a requirements catalogue into and out of the dialog's working record, and decides the grid
 * columns for each task class. Filling clears the record, then takes the count, the class, the
 * document's drive positions and, when the catalogue has data, its eight tables. Taking back
 * compares each table cell and marks the catalogue reset on any change. The derived tables are
 * applied on both paths, so the record keeps the weight rules of its class.
 */
#include "selkan/engine/FoKatEingabe.h"

#include <charconv>
#include <cmath>

#include "selkan/engine/GetriebeDaten.h"

namespace {

std::string IntText(long long Value)
{
    // 24 characters hold any long long with its sign.
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

} // namespace

void FoKatEingabeClear(TFoKatEingabe &E)
{
    E.Anzahl = 0;
    E.Klasse = 0;
    E.Antrieb.Fill(0);
    for (TGstDoubles &T : E.T)
        T.Fill(0);
    E.Linear = false;
}

std::vector<TFoKatSpalte> FoKatSpalten(int Klasse)
{
    // Transmission classes edit tables 0 … 5: a value and a weight each for position, velocity and
    // acceleration.
    if (KlasseUebertragung(Klasse))
        return {{"Winkel/Weg", 0, false}, {"W0", 1, true}, {"Geschw.", 2, false},
                {"W1", 3, true},          {"Beschl.", 4, false}, {"W2", 5, true}};
    if (!KlasseFuehrung(Klasse))
        return {};
    // Bit 0 selects the S point instead of the K point; the remaining bits select the column set.
    const bool S = (Klasse & 1) != 0;
    const std::string x = S ? "xS" : "xK", y = S ? "yS" : "yK", b = S ? "beta_S" : "beta_K";
    switch (Klasse & ~1) {
    case 128:
        return {{x, 0, false}, {"Wx", 1, true}, {y, 2, false}, {"Wy", 3, true}, {"v", 6, false}, {"Wv", 7, true}};
    case 130:
        return {{x, 0, false}, {"Wx", 1, true}, {y, 2, false}, {"Wy", 3, true}, {b, 4, false}, {"Wb", 5, true}};
    case 132:
        // Classes 132 and 134 show one common weight W in table 1, which FoKatAbgeleiteteTabellen
        // spreads to the other weight tables.
        return {{x, 0, false}, {y, 2, false}, {"W", 1, true}, {"v", 6, false}, {"Wv", 7, true}};
    default:  // 134
        return {{x, 0, false}, {y, 2, false}, {b, 4, false}, {"W", 1, true}};
    }
}

std::string FoKatAntriebKopf(bool Linear)
{
    return Linear ? "Antr.-Weg" : "Antr.-Winkel";
}

int FoKatZeilen(const TFoKatEingabe &E)
{
    // Clamped to 0 … MaxStellungen, so a negative or too large count cannot index past the tables.
    return E.Anzahl < 0 ? 0 : E.Anzahl > MaxStellungen ? MaxStellungen : E.Anzahl;
}

void FoKatAbgeleiteteTabellen(TFoKatEingabe &E)
{
    const int n = FoKatZeilen(E);
    const int K = E.Klasse;
    for (int k = 1; k <= n; ++k) {
        // Classes 132/133: the common weight also weights y, and the angle value and its weight
        // are unused and set to 0.
        if (K == 132 || K == 133) {
            E.T[3][k] = E.T[1][k];
            E.T[4][k] = 0;
            E.T[5][k] = 0;
        } else if (K == 134 || K == 135) {
            E.T[3][k] = E.T[1][k];
            E.T[5][k] = E.T[1][k];
        } else if (K == 128 || K == 129) {
            E.T[4][k] = 0;
            E.T[5][k] = 0;
        }
    }
}

void FoKatEingabeFuellen(TFoKatEingabe &E, const TForderungskatalog &C, const TGetriebeDaten *D)
{
    // Clearing first leaves at 0 the rows beyond the count and every table of a catalogue without
    // data.
    FoKatEingabeClear(E);
    E.Anzahl = C.Anzahl;
    E.Klasse = C.Klasse;
    const int n = FoKatZeilen(E);
    if (D) {
        for (int k = 1; k <= n; ++k)
            E.Antrieb[k] = D->Steuerung.Tabelle1.Lage[k];
        const int Typ = D->Struktur.Antrieb;
        // Drive types 2, 4 and 5 move along a path, which decides the drive column heading.
        E.Linear = Typ == 2 || Typ == 4 || Typ == 5;
    }
    if (C.HatDaten)
        for (int t = 0; t <= 7; ++t)
            for (int k = 1; k <= n; ++k)
                E.T[t][k] = C.T[t][k];
    FoKatAbgeleiteteTabellen(E);
}

void FoKatEingabeUebernehmen(const TFoKatEingabe &Eingabe, TForderungskatalog &C)
{
    // The derived tables are computed on a copy, so the caller's record stays as given.
    TFoKatEingabe E = Eingabe;
    FoKatAbgeleiteteTabellen(E);
    // Only rows present in both the dialog and the catalogue are taken back.
    const int n = FoKatZeilen(E) < C.Anzahl ? FoKatZeilen(E) : C.Anzahl;
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= n; ++k)
            if (!(std::fabs(C.T[t][k] - E.T[t][k]) < 1e-9)) {
                C.T[t][k] = E.T[t][k];
                C.Zurueckgesetzt = true;
            }
    // A catalogue without data becomes one with data and is marked reset even when no cell
    // changed.
    if (!C.HatDaten) {
        C.HatDaten = true;
        C.Zurueckgesetzt = true;
    }
}

std::string FoKatWichtungPruefen(const TFoKatEingabe &E)
{
    const int n = FoKatZeilen(E);
    bool Positiv = false;
    // Only weight columns are checked, and only those the class shows; derived weights follow the
    // checked W.
    for (const TFoKatSpalte &S : FoKatSpalten(E.Klasse)) {
        if (!S.Gewicht)
            continue;
        for (int k = 1; k <= n; ++k) {
            const double W = E.T[S.Tabelle][k];
            // Written so that a value that is not a number counts as negative.
            if (!(W >= 0))
                return "Der Wichtungsfaktor \"" + S.Kopf + "\" in der " + IntText(k) +
                       ". Getriebestellung ist negativ.\r\nNegative Wichtungsfaktoren sind unzulässig!";
            if (W > 0)
                Positiv = true;
        }
    }
    // All weights zero, or a class with no columns at all, fails here.
    if (!Positiv)
        return "Mindestens ein Wichtungsfaktor muß einen Wert größer Null haben.\r\n"
               "Bitte Wichtungsfaktoren überprüfen!";
    return {};
}
