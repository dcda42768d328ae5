#pragma once
// Variable identifiers of a synthesis task and the registry of the identifiers a linkage offers.
//
// Identifier ranges (unsigned 16 bit):
//   0 … 8191     a dimension: element = (id shr 6) and 1023 (0 drive, 1 … 6 group), code = id and 63
//   8192         start value of the drive (position 1 of drive table 1)
//   8193 … 8703  drive position of position id − 8192 (used up to 8192 + 181)
//   8704 … 9215  reserved for the second crank
#include <cstdint>
#include <string>

struct TGetriebeStruktur;
struct TAntriebSteuerung;
struct TGetriebeDaten;

constexpr uint16_t VarIdAntrieb = 8192;
constexpr uint16_t VarIdZweiterAntrieb = 8704;
constexpr uint16_t VarIdGrenze = 9215;
constexpr int VarRegMaxEintraege = 100;
constexpr int VarKurznameMax = 9;   // characters
constexpr int VarLangnameMax = 31;  // characters

// Names are UTF-8 in fixed buffers, so the records stay flat and can be copied byte for byte.
struct TVarRegEintrag {
    uint16_t Id;
    char Kurzname[4 * VarKurznameMax + 1];
    char Langname[4 * VarLangnameMax + 1];
};

struct TVariablenRegister {
    int32_t Antrieb;     // drive type
    int32_t Stellungen;  // drive-table positions offered (0 for a polynomial drive)
    int32_t Anzahl;
    TVarRegEintrag Eintrag[VarRegMaxEintraege];
};

enum : int32_t { OptVarUngebunden = 0, OptVarAbmessung = 1, OptVarAntriebstabelle = 2 };

struct TOptVariable {
    double *Wert;    // the document value while bound
    int32_t Bindung; // OptVarUngebunden, OptVarAbmessung, OptVarAntriebstabelle
    double Untere;
    double Obere;
    uint16_t Id;
    char Name[4 * VarKurznameMax + 1];
};

// (parameter code, index) of an identifier; code 0 for an invalid one.
void VarIdDecode(uint16_t Id, int &Code, int &Index);

void VarRegInit(TVariablenRegister &R);
void VarRegClear(TVariablenRegister &R);
bool VarRegAufbauen(TVariablenRegister &R, const TGetriebeStruktur &S, const TAntriebSteuerung &C);
bool VarRegAdd(TVariablenRegister &R, const TVarRegEintrag &E);
bool VarRegAdd(TVariablenRegister &R, uint16_t Id, const std::string &Kurzname, const std::string &Langname);
int VarRegFind(const TVariablenRegister &R, uint16_t Id);
uint16_t VarRegFirst(const TVariablenRegister &R, int &Cursor);
uint16_t VarRegNext(const TVariablenRegister &R, int &Cursor);
uint16_t AntrVarFirst(const TVariablenRegister &R, int &Cursor);
uint16_t AntrVarNext(const TVariablenRegister &R, int &Cursor);
bool VarRegGueltig(const TVariablenRegister &R, uint16_t Id);
// Short name, "|" and long name; empty for an identifier that is not valid.
std::string VarRegName(const TVariablenRegister &R, uint16_t Id);
std::string VarRegKurzname(const TVariablenRegister &R, uint16_t Id);

void OptVarInit(TOptVariable &V);
std::string OptVarName(const TOptVariable &V);
void OptVarNameSetzen(TOptVariable &V, const std::string &Name);
uint16_t OptVarId(const TOptVariable &V);
void OptVarIdSetzen(TOptVariable &V, uint16_t Id);
void OptVarGrenzenSetzen(TOptVariable &V, double Untere, double Obere);
double OptVarUntere(const TOptVariable &V);
double OptVarObere(const TOptVariable &V);
void OptVarBindungLoesen(TOptVariable &V);
void OptVarBindenEinzeln(TOptVariable &V, TGetriebeDaten &D);
double OptVarWert(const TOptVariable &V);
// Identifier, lower and upper bound as a line of the document file.
std::string OptVarText(const TOptVariable &V);

// Copies a UTF-8 text into a fixed buffer, cut to MaxChars characters.
void VarTextSetzen(char *Buffer, size_t BufferSize, const std::string &Text, size_t MaxChars);
