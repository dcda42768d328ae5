/*
 * Stores and reads the identifiers a linkage offers as synthesis variables, and the single
 * variables of a task. Registry entries sit at positions 0 … Anzahl − 1, but every lookup reports
 * them 1-based, so 0 always means "not found". Dimension identifiers are valid only when they are
 * registered. Drive-table identifiers are valid whenever the registry offers positions, and their
 * names are built on demand. An optimisation variable reads its document value only through the
 * pointer in Wert while it is bound.
 */
#include "VarRegister.h"

#include "FlEditCo.h"
#include "TextCodec.h"

#include <charconv>
#include <cstring>

namespace {

std::string IntText(long long Value)
{
    // 24 bytes hold the 19 digits and the sign of any long long, so the conversion cannot run out
    // of room.
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

} // namespace

void VarTextSetzen(char *Buffer, size_t BufferSize, const std::string &Text, size_t MaxChars)
{
    std::string Cut = Utf8Left(Text, MaxChars);
    if (Cut.size() >= BufferSize)
        Cut = Utf8Left(Cut.substr(0, BufferSize - 1), MaxChars); // never reached for valid UTF-8
    // Zero-filling the whole buffer leaves no stale bytes behind the text, so the record can be
    // copied byte for byte. The copy below stops one byte short of the end, which always leaves a
    // terminating zero.
    std::memset(Buffer, 0, BufferSize);
    std::memcpy(Buffer, Cut.data(), Cut.size() < BufferSize ? Cut.size() : BufferSize - 1);
}

void VarIdDecode(uint16_t Id, int &Code, int &Index)
{
    // Example: Id 200 gives code 200 and 63 = 8 and element 200 shr 6 = 3. Id 8197 gives code 17,
    // index 5. Id 8704 gives code 35, and 8705 … 9215 give code 36. Anything above 9215 gives 0,
    // 0.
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
    // Also zeroes Antrieb and Stellungen, unlike VarRegClear.
    std::memset(&R, 0, sizeof R);
}

void VarRegClear(TVariablenRegister &R)
{
    // Keeps Antrieb and Stellungen; only the entries and their count are reset.
    std::memset(R.Eintrag, 0, sizeof R.Eintrag);
    R.Anzahl = 0;
}

bool VarRegAdd(TVariablenRegister &R, const TVarRegEintrag &E)
{
    // Refuses when the registry is full, when the identifier is 0 (which the cursors use as their
    // end mark), or when it is already registered, so every identifier appears at most once.
    if (R.Anzahl < 0 || R.Anzahl >= VarRegMaxEintraege || E.Id == 0 || VarRegFind(R, E.Id) > 0)
        return false;
    R.Eintrag[R.Anzahl++] = E;
    return true;
}

bool VarRegAdd(TVariablenRegister &R, uint16_t Id, const std::string &Kurzname, const std::string &Langname)
{
    TVarRegEintrag E;
    E.Id = Id;
    VarTextSetzen(E.Kurzname, sizeof E.Kurzname, Kurzname, VarKurznameMax);
    VarTextSetzen(E.Langname, sizeof E.Langname, Langname, VarLangnameMax);
    return VarRegAdd(R, E);
}

int VarRegFind(const TVariablenRegister &R, uint16_t Id)
{
    // Clamped so that a corrupt count cannot read past the array.
    const int n = R.Anzahl < VarRegMaxEintraege ? R.Anzahl : VarRegMaxEintraege;
    for (int i = 0; i < n; ++i)
        if (R.Eintrag[i].Id == Id)
            return i + 1;
    return 0;
}

uint16_t VarRegFirst(const TVariablenRegister &R, int &Cursor)
{
    Cursor = 0;
    return VarRegNext(R, Cursor);
}

uint16_t VarRegNext(const TVariablenRegister &R, int &Cursor)
{
    // Cursor is the 0-based index of the next entry; the returned 0 ends a loop such as for (Id =
    // VarRegFirst(R, c); Id != 0; Id = VarRegNext(R, c)).
    if (Cursor < 0 || Cursor >= R.Anzahl || Cursor >= VarRegMaxEintraege)
        return 0;
    return R.Eintrag[Cursor++].Id;
}

uint16_t AntrVarFirst(const TVariablenRegister &R, int &Cursor)
{
    Cursor = 0;
    return AntrVarNext(R, Cursor);
}

uint16_t AntrVarNext(const TVariablenRegister &R, int &Cursor)
{
    // Yields Stellungen + 1 identifiers, the start value and then positions 1 … Stellungen. With
    // Stellungen 3 that is 8192, 8193, 8194, 8195, then 0.
    if (R.Stellungen <= 0 || Cursor < 0 || Cursor > R.Stellungen)
        return 0;
    return static_cast<uint16_t>(VarIdAntrieb + Cursor++);
}

bool VarRegGueltig(const TVariablenRegister &R, uint16_t Id)
{
    if (Id < VarIdAntrieb)
        return Id != 0 && VarRegFind(R, Id) > 0;
    // The second-crank range is never valid here.
    if (Id >= VarIdZweiterAntrieb)
        return false;
    return R.Stellungen > 0 && Id - VarIdAntrieb <= R.Stellungen;
}

std::string VarRegName(const TVariablenRegister &R, uint16_t Id)
{
    if (!VarRegGueltig(R, Id))
        return {};
    if (Id < VarIdAntrieb) {
        const int Pos = VarRegFind(R, Id);
        if (Pos < 1)
            return {};
        const TVarRegEintrag &E = R.Eintrag[Pos - 1];
        return std::string(E.Kurzname) + "|" + E.Langname;
    }
    const int k = Id - VarIdAntrieb;
    // Drive types 1, 3 and 6 get angle names, type 5 gets piston-stroke names, and every other
    // type gets path names. Example: Id 8195 with Antrieb 1 gives "phi[3]|Antriebswinkel (GST 3)".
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
    // The part before "|". An invalid identifier yields an empty name, so the result is empty too.
    return Utf8Left(Name.substr(0, Name.find('|')), VarKurznameMax);
}

void OptVarInit(TOptVariable &V)
{
    std::memset(&V, 0, sizeof V);
    // Sets the pointer explicitly, so an initialised variable is unbound and has no value pointer.
    V.Wert = nullptr;
}

std::string OptVarName(const TOptVariable &V)
{
    return V.Name;
}

void OptVarNameSetzen(TOptVariable &V, const std::string &Name)
{
    VarTextSetzen(V.Name, sizeof V.Name, Name, VarKurznameMax);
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
    V.Wert = nullptr;
    V.Bindung = OptVarUngebunden;
}

double OptVarWert(const TOptVariable &V)
{
    // An unbound variable, or one without a pointer, reads as 0.
    if (V.Bindung == OptVarUngebunden || V.Wert == nullptr)
        return 0;
    return *V.Wert;
}

std::string OptVarText(const TOptVariable &V)
{
    // The identifier and both bounds, separated by single spaces.
    return IntText(V.Id) + " " + FltToStr(V.Untere, 15) + " " + FltToStr(V.Obere, 15);
}
