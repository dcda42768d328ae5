/*
 * Builds lists of named, numbered dimension parameters, each bound by pointer to one double or int
 * field of a drive or group record, and converts their values to and from text. A kind byte
 * carries the unit in its high nibble and a range code in its low nibble. The range functions test
 * a value against that code and phrase the messages and hints. Build clears and refills a list
 * from Art or Typ, Flags and Rec, so it must run again after any of these change. For group lists,
 * SetNummer and SetAntrieb fix the letter and link numbers that the names and the second hint use.
 */
#include "selkan/engine/DatOrg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shared/FlEditCo.h"

// Names are cut to 15 characters.
TDatOrgObj::TDatOrgObj(int Nummer, std::string_view Name, uint8_t Art)
    : FNummer(Nummer), FName(Name.substr(0, 15)), FArt(Art)
{
}

std::string TDatOrgObj::EinheitText() const
{
    // Only the high nibble selects the unit; the range code is ignored.
    switch (FArt & 0xF0) {
    case DatOrgMM: return "mm";
    case DatOrgGrad: return "Grad";
    default: return {};
    }
}

TDatOrgObj_Int::TDatOrgObj_Int(int32_t *Ref, int Nummer, std::string_view Name, uint8_t Art)
    : TDatOrgObj(Nummer, Name, Art), FRef(Ref)
{
}

std::string TDatOrgObj_Int::AsText() const
{
    return std::to_string(*FRef);
}

bool TDatOrgObj_Int::SetAsText(std::string_view Text)
{
    // One leading '+' is accepted, which from_chars alone would reject.
    if (!Text.empty() && Text.front() == '+') Text.remove_prefix(1);
    int32_t v = 0;
    const auto R = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // Empty text, overflow, or any character left over (such as a space) fails, and the bound
    // field keeps its value.
    if (Text.empty() || R.ec != std::errc() || R.ptr != Text.data() + Text.size()) return false;
    *FRef = v;
    return true;
}

TDatOrgObj_Double::TDatOrgObj_Double(double *Ref, int Nummer, std::string_view Name, uint8_t Art)
    : TDatOrgObj(Nummer, Name, Art), FRef(Ref)
{
}

std::string TDatOrgObj_Double::AsText() const
{
    return FltToStr(*FRef, 5);
}

bool TDatOrgObj_Double::SetAsText(std::string_view Text)
{
    // StrToFlt would also take ",": here "." alone separates.
    if (Text.find(',') != std::string_view::npos) return false;
    double v = 0;
    // On failure the bound field keeps its old value.
    if (!StrToFlt(Text, v)) return false;
    *FRef = v;
    return true;
}

TDatOrgObj *TDatOrgList::Items(int i) const
{
    // Indices are 1-based, matching the grid rows.
    if (i < 1 || i > Count()) return nullptr;
    return FItems[size_t(i - 1)].get();
}

void TDatOrgList::AddDouble(double *Ref, int Nummer, std::string_view Name, uint8_t Art)
{
    Add(std::make_unique<TDatOrgObj_Double>(Ref, Nummer, Name, Art));
}

void TDatOrgList::AddInt(int32_t *Ref, int Nummer, std::string_view Name, uint8_t Art)
{
    Add(std::make_unique<TDatOrgObj_Int>(Ref, Nummer, Name, Art));
}

void TDatOrgList_Antr::Build()
{
    Clear();
    // Without a record the list stays empty.
    if (!Rec) return;
    TAntriebAbm &R = *Rec;
    // Bit 0 adds the point H coordinates; bit 1 adds the second crank, and only for kind 1.
    const bool MitH = (Flags & 1) != 0;
    // Kinds other than 1, 2 and 5 get no parameters.
    switch (Art) {
    case 1:
        AddDouble(&R.xA0, 9, "xA0", DatOrgMM);
        AddDouble(&R.yA0, 10, "yA0", DatOrgMM);
        AddDouble(&R.r2, 13, "L2", DatOrgMM | BereichPositiv);
        if (MitH) {
            AddDouble(&R.x2H, 27, "x2H", DatOrgMM);
            AddDouble(&R.y2H, 28, "y2H", DatOrgMM);
        }
        if (Flags & 2) {
            AddDouble(&R.xH0, 23, "xB0", DatOrgMM);
            AddDouble(&R.yH0, 24, "yB0", DatOrgMM);
            AddDouble(&R.rh, 18, "L5", DatOrgMM | BereichPositiv);
        }
        break;
    case 2:
        AddDouble(&R.e2, 14, "e2", DatOrgMM);
        AddDouble(&R.gamma2, 19, "alpha", DatOrgGrad | Bereich180);
        if (MitH) {
            AddDouble(&R.x2H, 27, "x2H", DatOrgMM);
            AddDouble(&R.y2H, 28, "y2H", DatOrgMM);
        }
        break;
    case 5:
        AddDouble(&R.xA0, 9, "xA0", DatOrgMM);
        AddDouble(&R.yA0, 10, "yA0", DatOrgMM);
        AddDouble(&R.xH0, 11, "xH0", DatOrgMM);
        AddDouble(&R.yH0, 12, "yH0", DatOrgMM);
        AddDouble(&R.r2, 13, "L2", DatOrgMM | BereichPositiv);
        AddDouble(&R.rh, 26, "LH", DatOrgMM | BereichPositiv);
        AddDouble(&R.delta, 25, "delta", DatOrgGrad | Bereich360);
        AddInt(&R.bb, 63, "BB", BereichEins);
        break;
    default: break;
    }
}

void TDatOrgList_DGB::SetNummer(int n)
{
    FNummer = n;
    // Letter, coupler and rocker link numbers: n = 1 gives B, 3, 4; n = 2 gives C, 5, 6.
    FL = char('A' + std::clamp(n, 0, 25));
    FK = n >= 2 ? 2 * n + 1 : 3;
    FS = FK + 1;
}

void TDatOrgList_DGB::SetAntrieb(int Antrieb)
{
    FAntrieb = Antrieb;
    // Drive type 6 shifts the link numbers by one from group 2 on, so n = 2 gives 6 and 7.
    // SetNummer recomputes FK without this shift, so it must be followed by SetAntrieb when the
    // drive type matters.
    FK = FNummer >= 2 ? 2 * FNummer + 1 + (Antrieb == 6 ? 1 : 0) : 3;
    FS = FK + 1;
}

void TDatOrgList_DGB::Build()
{
    Clear();
    if (!Rec) return;
    TDGBAbm &R = *Rec;
    // Names are formed from the current letter and numbers, so SetNummer and SetAntrieb go before
    // Build. For example, group 2 of type 1 gives xC0, yC0, L5, L6, BB2, x5K and so on.
    const std::string L(1, FL), k = std::to_string(FK), s = std::to_string(FS), n = std::to_string(FNummer);
    auto Gestell = [&] {
        AddDouble(&R.xB0, 1, "x" + L + "0", DatOrgMM);
        AddDouble(&R.yB0, 2, "y" + L + "0", DatOrgMM);
    };
    auto BB = [&] { AddInt(&R.bb, 63, "BB" + n, BereichEins); };
    switch (Typ) {
    case 1:
    case 5:
        // Types 1 and 3 add the frame point; types 5 and 6 share the rest of their case without
        // it.
        if (Typ == 1) Gestell();
        AddDouble(&R.r3, 3, "L" + k, DatOrgMM | BereichPositiv);
        AddDouble(&R.r4, 4, "L" + s, DatOrgMM | BereichPositiv);
        BB();
        break;
    case 2:
        AddDouble(&R.r3, 3, "L" + k, DatOrgMM | BereichPositiv);
        AddDouble(&R.e4, 15, "e" + s, DatOrgMM);
        AddDouble(&R.gamma4, 20, "gam" + s, DatOrgGrad | Bereich180);
        BB();
        break;
    case 3:
    case 6:
        if (Typ == 3) Gestell();
        AddDouble(&R.e4, 15, "e" + s, DatOrgMM | BereichNichtNeg);
        BB();
        break;
    case 4:
        AddDouble(&R.e4, 15, "e" + s, DatOrgMM);
        AddDouble(&R.gamma4, 20, "gam" + s, DatOrgGrad | Bereich180);
        // Type 4 has no motion range parameter.
        break;
    // An unknown type returns before the common coupler and rocker parameters, leaving the list
    // empty.
    default: return;
    }
    // Every known type ends with the coupler point, the rocker point and their two angles.
    AddDouble(&R.x3K, 5, "x" + k + "K", DatOrgMM);
    AddDouble(&R.y3K, 6, "y" + k + "K", DatOrgMM);
    AddDouble(&R.x4D, 7, "x" + s + "S", DatOrgMM);
    AddDouble(&R.y4D, 8, "y" + s + "S", DatOrgMM);
    AddDouble(&R.w3K, 21, "beta" + k + "K", DatOrgGrad | Bereich360);
    AddDouble(&R.w4D, 22, "beta" + s + "S", DatOrgGrad | Bereich360);
}

bool DatOrgImBereich(int Bereich, double v, bool Gruppe)
{
    switch (Bereich) {
    case BereichPositiv: return v > 0;
    // Int values arrive as doubles, so the exact comparison with ±1 holds for them.
    case BereichEins: return v == 1.0 || v == -1.0;
    case Bereich360: return v >= 0 && v < 360;
    case Bereich180: return v >= 0 && v < 180;
    // Code 5 is enforced only when Gruppe is set; otherwise any value passes.
    case BereichNichtNeg: return !Gruppe || v >= 0;
    default: return true;
    }
}

int DatOrgBereichPruefen(const TDatOrgList &L, bool Gruppe)
{
    // Stops at the first failing parameter, so its 1-based index can select the grid row; 0 means
    // every parameter passes.
    for (int i = 1; i <= L.Count(); ++i)
        if (!DatOrgImBereich(L.Items(i)->Bereich(), L.Items(i)->Wert(), Gruppe)) return i;
    return 0;
}

std::string DatOrgBereichMeldung(const TDatOrgObj &P)
{
    return "Der Wertebereich für \"" + P.Name() + "\" wurde nicht eingehalten.";
}

std::string DatOrgBereichHinweis(const TDatOrgObj &P, bool Gruppe)
{
    const std::string &N = P.Name();
    switch (P.Bereich()) {
    case BereichPositiv: return N + " > 0";
    case BereichEins: return N + " = +1 oder -1";
    case Bereich360: return "0 <= " + N + " < 360";
    case Bereich180: return "0 <= " + N + " < 180";
    // The hint follows the same Gruppe rule as DatOrgImBereich.
    case BereichNichtNeg: return Gruppe ? N + " >= 0" : N + " beliebig";
    default: return N + " beliebig";
    }
}

std::string DatOrgZweiterHinweis(const TDatOrgObj &P, const TDatOrgList_DGB &L)
{
    const std::string &N = P.Name();
    // Matching is by name against the list's current numbers, so the list must not have been
    // renumbered since Build; any other parameter gets no second hint.
    if (N == "BB" + std::to_string(L.Nummer())) return "Bewegungsbereich";
    if (N == "beta" + std::to_string(L.KoppelGlied()) + "K") return "Winkel der koppelpunktgesteuerten Lage";
    if (N == "beta" + std::to_string(L.SchwingeGlied()) + "S") return "Winkel der schwingenpunktgesteuerten Lage";
    return {};
}
