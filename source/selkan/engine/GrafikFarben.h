#pragma once
// The colours and options of the schematic display, and their keys in the program's own
// settings section of the store the caller hands in. Colours are platform colour values $00BBGGRR.
#include <cstdint>
#include <string>

#include "selkan/engine/GrafikOptionen.h"
#include "shared/RangeArray.h"

class TSKNPreferences;

constexpr int GrafikFarbenAnzahl = 18;
constexpr int GrafikOptionenAnzahl = 10;

struct TGrafikFarben {
    RangeArray<int32_t, 1, GrafikFarbenAnzahl> Farbe{};
    bool Geaendert = false;
};

// Names of the colours and options in index order, as the settings dialogs list them.
const char *GrafikFarbeName(int Index);
const char *GrafikOptionName(int Index);
// The built-in default of colour Index ($00BBGGRR).
int32_t GrafikFarbeVorgabe(int Index);

void GrafikFarbenDefault(TGrafikFarben &F);
// Assigns all colours; the changed flag tells whether any of them differed.
void GrafikFarbenSetzen(TGrafikFarben &F, const int32_t (&Farben)[GrafikFarbenAnzahl]);
void GrafikFarbenCopy(const TGrafikFarben &Src, TGrafikFarben &Dest);
// Section "GrafikFarben", keys "index1" ... "index18", value "$" + six hexadecimal digits.
void GrafikFarbenSpeichern(const TGrafikFarben &F, TSKNPreferences &P);
// A value that is not "$" + hexadecimal digits keeps the built-in default; clears the flag.
void GrafikFarbenLaden(TGrafikFarben &F, const TSKNPreferences &P);

void GrafikOptionenSetzen(TGrafikOptionen &O, const bool (&Optionen)[GrafikOptionenAnzahl]);
void GrafikOptionenCopy(const TGrafikOptionen &Src, TGrafikOptionen &Dest);
// Section "GrafikOptions", keys "index1" ... "index10", value "0" or "1".
void GrafikOptionenSpeichern(const TGrafikOptionen &O, TSKNPreferences &P);
// Only the integers 0 and 1 are taken, anything else keeps the default; clears the flag.
void GrafikOptionenLaden(TGrafikOptionen &O, const TSKNPreferences &P);

// The six-digit text of a colour without "$" ("FF0000" for $00FF0000); colours beyond 24 bits
// keep all their digits.
std::string GrafikFarbeHexText(int32_t Farbe);
