#pragma once
// Pole file (*.pol): export and import of the pole table of a document.
#include "shared/SafeFile.h"

#include <string>
#include <string_view>

struct TGetriebeDaten;

// Import result codes.
enum : int {
    PolImpOk = 0,
    PolImpKeinDokument = 1,
    PolImpKeinName = 2,
    PolImpNichtGeoeffnet = 3,
    PolImpErsteZeile = 4,
    PolImpGliederzahl = 5,
    PolImpStellungszahl = 6,
    PolImpPolsatz = 7,
};

// The largest pole file (15 links, all 105 poles in each of 181 positions) is 800 kB in 19,400
// lines of about 40 characters; a file far beyond that cannot be one.
inline constexpr TTextBounds PolDateiGrenzen{size_t(16) << 20, size_t(64) << 10, size_t(512) << 10};

bool PolDateiSchreiben(const TGetriebeDaten *D, const std::string &FileName);
// Replaces the document's poles only when the whole file was read; on failure they stay as they
// were. A file beyond PolDateiGrenzen fails in its first line.
int PolDateiLesen(TGetriebeDaten *D, const std::string &FileName);
std::string PolImpFehlerText(int Code);

// Coordinate text of a pole line: fixed point with 8 decimals, cut to 15 characters (never into
// the integer part), trailing zeros removed down to one decimal.
std::string PolZahlText(double Value);

// One pole line "i:j x;y f"; False when the line does not have that exact form.
struct TPolZeile {
    int i, j;       // link numbers; 0 for a run of digits beyond any link number
    bool Schluss;   // i equals j: the line closes the position
    double x, y;
    bool Unendlich; // f is not 0
};
bool PolZeileLesen(std::string_view Line, TPolZeile &Z);
