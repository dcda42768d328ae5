/*
 * Reads and writes the workbench settings through the preferences store as integer texts, and
 * turns command line items into actions. Reading converts each value with ToInt and checks it
 * against its range. When any text is not an integer, all values fall back to their defaults.
 * Writing stores booleans as "1" or "0" and numbers in decimal, and command items are classified
 * one by one, dropping the ignored ones.
 */
#include "vortan/engine/VortanSettings.h"

#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace {

const char *const Einst = "Einstellungen";
const char *const RunForm = "TOptiRunForm";

// Blanks around are allowed, anything else that is not a 32-bit integer is a read failure.
int32_t ToInt(const std::string &Text)
{
    // Leading and trailing blanks and tabs are cut, and one leading plus sign is skipped because
    // from_chars does not take it. So " +12 " reads as 12, while "12a", an empty text or a value
    // beyond 32 bits throws.
    std::string_view T(Text);
    while (!T.empty() && (T.front() == ' ' || T.front() == '\t')) T.remove_prefix(1);
    while (!T.empty() && (T.back() == ' ' || T.back() == '\t')) T.remove_suffix(1);
    if (!T.empty() && T.front() == '+') T.remove_prefix(1);
    int32_t V = 0;
    auto [P, Ec] = std::from_chars(T.data(), T.data() + T.size(), V);
    if (T.empty() || Ec != std::errc() || P != T.data() + T.size())
        throw std::invalid_argument("no integer");
    return V;
}

std::string IntText(int32_t V)
{
    // Sixteen characters hold any 32-bit integer with its sign.
    char Buf[16];
    auto [P, Ec] = std::to_chars(Buf, Buf + sizeof Buf, V);
    (void)Ec;
    return std::string(Buf, P);
}

} // namespace

TVortanSettings ReadVortanSettings(const TSKNPreferences &Prefs)
{
    TVortanSettings S;
    try {
        auto Get = [&](const char *Cat, const char *Key, const char *Def) {
            // The default is a text too and goes through the same conversion.
            return ToInt(Prefs.ReadVtwSetting(Cat, Key, Def));
        };
        const int32_t Strategie = Get(Einst, "Strategie", "1");
        // A value out of range falls back only for itself: Strategie 7 becomes 1, while the other
        // values stay as read.
        S.Strategie = (Strategie >= 1 && Strategie <= 5) ? Strategie : 1;
        // Any nonzero integer counts as true.
        S.Animation = Get(Einst, "Animation", "1") != 0;
        S.Begruessung = Get(Einst, "Begrüßung", "1") != 0;
        S.Korrektur = Get(Einst, "Korrektur", "1") != 0;
        const int32_t Basis = Get(Einst, "Basis", "5");
        S.Basis = (Basis >= 2 && Basis <= 100) ? uint16_t(Basis) : uint16_t(5);
        const int32_t M0 = Get(Einst, "M0-Zahl", "1000");
        S.M0Zahl = (M0 >= 5 && M0 <= 1000000) ? M0 : 1000;
        S.M0Modus = Get(Einst, "M0-Modus", "0") != 0;
        S.JumboQuader = Get(Einst, "Jumbo-Quader", "1") != 0;
        // The window position is taken as read, without a range check.
        S.RunFormTop = Get(RunForm, "Top", "-1");
        S.RunFormLeft = Get(RunForm, "Left", "-1");
    } catch (const std::exception &) {
        // One unreadable value throws and replaces every value with its default.
        S = TVortanSettings();
    }
    return S;
}

void WriteVortanSettings(TSKNPreferences &Prefs, const TVortanSettings &S)
{
    auto B = [](bool V) { return V ? "1" : "0"; };
    Prefs.WriteVtwSetting(Einst, "Strategie", IntText(S.Strategie));
    Prefs.WriteVtwSetting(Einst, "Animation", B(S.Animation));
    Prefs.WriteVtwSetting(Einst, "Begrüßung", B(S.Begruessung));
    Prefs.WriteVtwSetting(Einst, "Korrektur", B(S.Korrektur));
    Prefs.WriteVtwSetting(Einst, "Basis", IntText(S.Basis));
    Prefs.WriteVtwSetting(Einst, "M0-Zahl", IntText(S.M0Zahl));
    Prefs.WriteVtwSetting(Einst, "M0-Modus", B(S.M0Modus));
    Prefs.WriteVtwSetting(Einst, "Jumbo-Quader", B(S.JumboQuader));
    Prefs.WriteVtwSetting(RunForm, "Top", IntText(S.RunFormTop));
    Prefs.WriteVtwSetting(RunForm, "Left", IntText(S.RunFormLeft));
}

TCommandItemKind ClassifyCommandItem(const std::string &Item, bool SecondStart)
{
    // The switch counts only on a second start and only when written exactly so; otherwise it is
    // checked like any other item.
    if (SecondStart && Item == LoadExternItem)
        return TCommandItemKind::LoadExtern;
    if (NamesFileToOpen(Item))
        return TCommandItemKind::OpenFile;
    return TCommandItemKind::Ignored;
}

std::vector<TCommandAction> CommandActions(const std::vector<std::string> &Items, bool SecondStart)
{
    std::vector<TCommandAction> R;
    for (const std::string &I : Items) {
        const TCommandItemKind K = ClassifyCommandItem(I, SecondStart);
        // Items keep their order, and ignored ones are dropped.
        if (K != TCommandItemKind::Ignored)
            R.push_back({K, I});
    }
    return R;
}
