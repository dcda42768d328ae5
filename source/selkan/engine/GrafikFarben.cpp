/*
 * Holds the fixed name tables and built-in defaults for the 18 display colours and 10 display
 * options, and moves both between the records and the settings store. Index lookups are 1-based
 * and give an empty name or 0 outside the range. The Setzen functions assign every entry and raise
 * the changed flag only when a value differed; the Laden functions start from the defaults,
 * override them with each stored value that parses, and clear the flag, so a store lacking some
 * keys still yields a full set.
 */
#include "selkan/engine/GrafikFarben.h"

#include "shared/SknPreferences.h"
#include "shared/Tools1.h"
#include "selkan/engine/ZahlText.h"

#include <charconv>

namespace {

struct FarbEintrag {
    const char *Name;
    int32_t Vorgabe;
};

// Entry i - 1 is colour index i and is saved under key "index" + i, so reordering the table would
// remap colours already stored.
constexpr FarbEintrag Farben[GrafikFarbenAnzahl] = {
    {"Antriebsglied", 0x008000},
    {"Kolben", 0x000000},
    {"Koppel", 0xFF0000},
    {"Schwinge", 0x0000FF},
    {"Achsen", 0x808080},
    {"Gestellpunkte", 0x000000},
    {"Antriebskraft", 0x808080},
    {"Abtriebskraft", 0xFF00FF},
    {"Bahnkurven", 0x800000},
    {"Ebenenlagen", 0x808080},
    {"Geschw.-Vektor", 0x0000FF},
    {"Geschw.-Hodograph", 0x0000FF},
    {"Beschl.-Vektor", 0x008000},
    {"Beschl.-Hodograph", 0x008000},
    {"Momentanpole", 0x000000},
    {"Sollkurve Führungsgetr.", 0x008000},
    {"Sollebenenlagen", 0x808080},
    {"Ist/ Soll - Fehler", 0x808080},
};

constexpr const char *Optionen[GrafikOptionenAnzahl] = {
    "Stopp in letzter Getriebestellung",
    "Bewegungsrichtung beibehalten",
    "Antriebskraft",
    "Bahnpunkte (Koppel-, Polbahnkurven)",
    "Ebenenlagen nur für aktuelle Getriebestellung",
    "Gliednummern",
    "Polbahnen",
    "Animierte Bahnkurven, Polbahnen, Ebenenlagen",
    "Abtriebskräfte",
    "Gelenkbezeichnungen",
};

constexpr const char *FarbSektion = "GrafikFarben";
constexpr const char *OptionSektion = "GrafikOptions";

// Key for index i, e.g. 3 gives "index3".
std::string Schluessel(int i) { return "index" + std::to_string(i); }

} // namespace

const char *GrafikFarbeName(int i)
{
    return i >= 1 && i <= GrafikFarbenAnzahl ? Farben[i - 1].Name : "";
}

const char *GrafikOptionName(int i)
{
    return i >= 1 && i <= GrafikOptionenAnzahl ? Optionen[i - 1] : "";
}

int32_t GrafikFarbeVorgabe(int i)
{
    return i >= 1 && i <= GrafikFarbenAnzahl ? Farben[i - 1].Vorgabe : 0;
}

std::string GrafikFarbeHexText(int32_t farbe)
{
    char buf[16];
    // The cast makes a negative value print as its eight-digit two's-complement pattern; buf has
    // room for more than those eight digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(farbe), 16);
    std::string s(buf, r.ptr);
    // to_chars writes lower-case hexadecimal digits; they are raised to upper case here.
    for (char &c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
    // Pads to six digits: 0x008000 gives "8000", then "008000"; 0 gives "000000".
    if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
    return s;
}

void GrafikFarbenDefault(TGrafikFarben &F)
{
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i) F.Farbe[i] = Farben[i - 1].Vorgabe;
    F.Geaendert = false;
}

void GrafikFarbenSetzen(TGrafikFarben &F, const int32_t (&farben)[GrafikFarbenAnzahl])
{
    bool anders = false;
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i) {
        // Once a difference is found the comparison is skipped, but the assignment still runs for
        // every entry; the flag reflects only this call, so an earlier true turns back to false
        // when nothing differs.
        anders = anders || F.Farbe[i] != farben[i - 1];
        F.Farbe[i] = farben[i - 1];
    }
    F.Geaendert = anders;
}

void GrafikFarbenCopy(const TGrafikFarben &Src, TGrafikFarben &Dest) { Dest = Src; }

void GrafikFarbenSpeichern(const TGrafikFarben &F, TSKNPreferences &P)
{
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i)
        P.WriteSknSetting(FarbSektion, Schluessel(i), "$" + GrafikFarbeHexText(F.Farbe[i]));
}

void GrafikFarbenLaden(TGrafikFarben &F, const TSKNPreferences &P)
{
    GrafikFarbenDefault(F);
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i) {
        // The fallback "?" for a missing key fails the "$" test, so the default stays.
        const std::string s = P.ReadSknSetting(FarbSektion, Schluessel(i), "?");
        int32_t wert = 0;
        if (!s.empty() && s[0] == '$' && TryHexToInt(std::string_view(s).substr(1), wert)) F.Farbe[i] = wert;
    }
    F.Geaendert = false;
}


void GrafikOptionenSetzen(TGrafikOptionen &O, const bool (&optionen)[GrafikOptionenAnzahl])
{
    bool anders = false;
    for (int i = 1; i <= GrafikOptionenAnzahl; ++i) {
        anders = anders || O.Option[i] != optionen[i - 1];
        O.Option[i] = optionen[i - 1];
    }
    O.Geaendert = anders;
}

void GrafikOptionenCopy(const TGrafikOptionen &Src, TGrafikOptionen &Dest) { Dest = Src; }

void GrafikOptionenSpeichern(const TGrafikOptionen &O, TSKNPreferences &P)
{
    for (int i = 1; i <= GrafikOptionenAnzahl; ++i)
        P.WriteSknSetting(OptionSektion, Schluessel(i), O.Option[i] ? "1" : "0");
}

void GrafikOptionenLaden(TGrafikOptionen &O, const TSKNPreferences &P)
{
    GrafikOptionenDefault(O);
    for (int i = 1; i <= GrafikOptionenAnzahl; ++i) {
        int32_t wert = -1;
        if (DateiTextZuInt(P.ReadSknSetting(OptionSektion, Schluessel(i), "?"), wert) && (wert == 0 || wert == 1))
            O.Option[i] = wert == 1;
    }
    O.Geaendert = false;
}
