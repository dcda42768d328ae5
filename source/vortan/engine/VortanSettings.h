#pragma once
// The workbench's own settings (section settings_vtw) and the items of its command line.
#include <cstdint>
#include <string>
#include <vector>

class TSKNPreferences;

struct TVortanSettings {
    int Strategie = 1; // 1 Nelder-Mead ... 5 Monte Carlo-Quick
    bool Animation = true;
    bool Begruessung = true;
    bool Korrektur = true; // ARES correction
    uint16_t Basis = 5;    // Monte Carlo base
    int32_t M0Zahl = 1000;
    bool M0Modus = false;
    bool JumboQuader = true;
    int32_t RunFormTop = -1;
    int32_t RunFormLeft = -1;

    bool operator==(const TVortanSettings &) const = default;
};

// The ten values with their range rules; a value that is no integer at all gives the defaults
// for all ten.
TVortanSettings ReadVortanSettings(const TSKNPreferences &Prefs);
void WriteVortanSettings(TSKNPreferences &Prefs, const TVortanSettings &S);

// The one switch of a later start's command line: fetch the main program's current task.
constexpr char LoadExternItem[] = "/loadextern";

enum class TCommandItemKind {
    Ignored,    // neither a command nor an existing file (a folder is passed over too)
    LoadExtern, // "/loadextern", exactly so written
    OpenFile,   // anything else existing under the name: what is no project file the reader reports
};

// Classification of one item of a first or a handed-over command line.
TCommandItemKind ClassifyCommandItem(const std::string &Item, bool SecondStart);

struct TCommandAction {
    TCommandItemKind Kind;
    std::string Item;
};
// The items that do something, in order. A first start only opens files.
std::vector<TCommandAction> CommandActions(const std::vector<std::string> &Items, bool SecondStart);
