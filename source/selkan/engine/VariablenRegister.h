#pragma once
// The variable identifiers a linkage offers to a synthesis task, and one optimisation variable.
//
// Identifier ranges (unsigned 16 bit):
//   0 … 8191     a dimension: element = (id shr 6) and 1023 (0 drive, 1 … 6 group), code = id and 63
//   8192         start value of the drive (position 1 of drive table 1)
//   8193 … 8703  drive position of position id − 8192 (used up to 8192 + 181)
//   8704 … 9215  reserved for the second crank
#include <cstdint>
#include <string>

#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetrStruktur.h"
#include "selkan/engine/ModellKonstanten.h"

struct TGetriebeDaten;

constexpr int MaxVarRegEintraege = 100;
constexpr int MaxVarKurzname = 9;   // characters
constexpr int MaxVarLangname = 31;  // characters
constexpr uint16_t VarIdAntrieb = 8192;
constexpr uint16_t VarIdZweiterAntrieb = 8704;
constexpr uint16_t VarIdGrenze = 9215;

struct TVarRegEintrag {
    uint16_t Id = 0;
    std::string Kurzname;  // at most 9 characters
    std::string Langname;  // at most 31 characters
};

struct TVariablenRegister {
    int32_t Antrieb = 0;
    int32_t Stellungen = 0;  // drive-table positions offered (0 for a polynomial)
    int32_t Anzahl = 0;
    RangeArray<TVarRegEintrag, 1, MaxVarRegEintraege> Eintrag;
};

// Binding kinds of an optimisation variable.
enum : int32_t { OptVarUngebunden = 0, OptVarAbmessung = 1, OptVarAntriebstabelle = 2 };

// The document value a variable stands for is named by its identifier and looked up in the
// document where it is used (OptVarWertRef), so a copied task refers to no document.
struct TOptVariable {
    int32_t Bindung = 0;  // 0 unbound, 1 a dimension, 2 a drive-table position
    double Untere = 0;
    double Obere = 0;
    uint16_t Id = 0;
    std::string Name;  // at most 9 characters
};

// (parameter code, index) of an identifier; code 0 for an invalid one.
void VarIdDecode(uint16_t Id, int &Code, int &Index);

void VarRegInit(TVariablenRegister &R);
void VarRegClear(TVariablenRegister &R);
// Every identifier the structure and drive control offer; False when an entry could not be added.
bool VarRegAufbauen(TVariablenRegister &R, const TGetriebeStruktur &Struktur,
                    const TAntriebSteuerung &Steuerung);
// False when the registry is full or the identifier is 0 or already present.
bool VarRegAdd(TVariablenRegister &R, const TVarRegEintrag &E);
int VarRegFind(const TVariablenRegister &R, uint16_t Id);  // 1 … Anzahl, 0 when absent
// The identifiers of the entries in order, 0 at the end.
uint16_t VarRegFirst(const TVariablenRegister &R, int &Cursor);
uint16_t VarRegNext(const TVariablenRegister &R, int &Cursor);
// The drive-table identifiers 8192 … 8192 + positions, 0 at the end.
uint16_t AntrVarFirst(const TVariablenRegister &R, int &Cursor);
uint16_t AntrVarNext(const TVariablenRegister &R, int &Cursor);
bool VarRegGueltig(const TVariablenRegister &R, uint16_t Id);
// Short name, "|" and long name; empty for an identifier that is not valid.
std::string VarRegName(const TVariablenRegister &R, uint16_t Id);
std::string VarRegKurzname(const TVariablenRegister &R, uint16_t Id);

void OptVarInit(TOptVariable &V);
std::string OptVarName(const TOptVariable &V);
void OptVarNameSetzen(TOptVariable &V, const std::string &Name);  // cut to 9 characters
uint16_t OptVarId(const TOptVariable &V);
void OptVarIdSetzen(TOptVariable &V, uint16_t Id);
void OptVarGrenzenSetzen(TOptVariable &V, double Untere, double Obere);
double OptVarUntere(const TOptVariable &V);
double OptVarObere(const TOptVariable &V);
void OptVarBindungLoesen(TOptVariable &V);
// Binds the variable to the document value its identifier names; unbound when there is none.
void OptVarBindenEinzeln(TOptVariable &V);
// The document value of a bound variable in D; nullptr when unbound.
double *OptVarWertRef(const TOptVariable &V, TGetriebeDaten &D);
const double *OptVarWertRef(const TOptVariable &V, const TGetriebeDaten &D);
double OptVarWert(const TOptVariable &V, const TGetriebeDaten &D);  // 0 when unbound
// Identifier, lower and upper bound: a variable line of the document file.
std::string OptVarText(const TOptVariable &V);
