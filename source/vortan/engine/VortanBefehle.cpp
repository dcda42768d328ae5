/*
 * Describes the main window's commands as static data and derives their state from it. Each action
 * entry holds a name, three texts, an enable rule and a flag. Menus and both toolbars refer to
 * actions by name, and the enable test looks a name up and checks its rule against a
 * TVortanCommandState snapshot. The status-bar helpers build the panel texts and size the five
 * panels, whose widths the strategy panel's hit test uses.
 */
#include "vortan/engine/VortanBefehle.h"

#include "shared/Tools1.h"

#include <algorithm>
#include <limits>

bool VortanEnabled(TVortanEnable Rule, const TVortanCommandState &S)
{
    // A formula project is any open project whose state lacks bit 8. The compiled rules add bit 1
    // and ResultsNoRun needs bit 2, each also with an open project.
    const bool Formula = S.HasProject && !(S.Bits & 8);
    switch (Rule) {
    case TVortanEnable::Always: return true;
    case TVortanEnable::Project: return S.HasProject;
    case TVortanEnable::FormulaProject: return Formula;
    case TVortanEnable::CompiledFormulaProject: return Formula && (S.Bits & 1);
    case TVortanEnable::CompiledProject: return S.HasProject && (S.Bits & 1);
    // Both NoRun rules turn false while the run window is open, even when the bits allow the
    // command.
    case TVortanEnable::CompiledProjectNoRun: return S.HasProject && (S.Bits & 1) && !S.RunWindowOpen;
    case TVortanEnable::ResultsNoRun: return S.HasProject && (S.Bits & 2) && !S.RunWindowOpen;
    case TVortanEnable::ChildWindows: return S.RegisteredWindows > 0;
    case TVortanEnable::Popup: return S.PopupAvailable;
    case TVortanEnable::Never: return false;
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; such a rule
    // disables.
    return false;
}

const std::vector<TVortanActionInfo> &VortanActions()
{
    using E = TVortanEnable;
    // Built once on the first call and kept for the program's life, so pointers from
    // FindVortanAction stay valid. The last value is true for the five strategies and the aToggle
    // entries, false elsewhere.
    static const std::vector<TVortanActionInfo> List = {
        {"aFileNew", "&Neu", "Neue Optimierungsaufgabe", "", E::Always, false},
        {"aFileOpen", "Ö&ffnen...", "Datei öffnen", "F3", E::Always, false},
        {"aFileSave", "&Speichern", "Datei speichern", "F2", E::CompiledFormulaProject, false},
        {"aFileSaveAs", "Speichern &unter...", "Datei speichern unter", "", E::CompiledFormulaProject, false},
        {"aFileClose", "S&chließen", "Datei schließen", "", E::Project, false},
        {"aFileCloseAll", "&Alles schließen", "", "", E::Project, false},
        {"actExportData", "Daten für Excel...", "", "", E::FormulaProject, false},
        {"aClose", "&Beenden", "Programm beenden", "", E::Always, false},
        {"aInputZF", "&Zielfunktionen, Restriktionen", "Eingabe Zielfunktion und Restriktionen", "", E::FormulaProject, false},
        {"aInputX0", "&Startvektor X0", "", "", E::Project, false},
        {"aChangeDimension", "Dimension", "", "", E::Project, false},
        {"aNewGraphicWindow", "&Neues Grafikfenster", "Isoflächen anzeigen", "", E::Project, false},
        {"aShowX0", "&Startvektor X0", "Startvektor anzeigen", "", E::Project, false},
        {"aShowXOpti", "&Optimierungsvektor X*", "Optimierten Vektor anzeigen", "", E::Project, false},
        {"aStratNM", "&1 Nelder-Mead", "", "", E::Always, true},
        {"aStratMC", "&2 Monte Carlo", "", "", E::Always, true},
        {"aStratGS", "&3 Gauß-Seidel", "", "", E::Always, true},
        {"aStratHJ", "&4 Hooke-Jeeves", "", "", E::Always, true},
        {"aStratMCQ", "&5 Monte Carlo-Quick", "", "", E::Always, true},
        {"aToggleMaximierung", "F(X) - Maximierung", "", "", E::FormulaProject, true},
        {"aOptiStart", "&Optimierung starten", "Iterationsprozess starten", "F7", E::CompiledProjectNoRun, false},
        {"aOptiUndo", "Optimierung &rückgänig", "Rücksprung zum Startvektor", "", E::ResultsNoRun, false},
        {"aToggleAnimation", "&Animation An/ Aus", "", "", E::Always, true},
        {"aToggleARES", "ARES-&Korrektur Ein/ Aus", "", "", E::Always, true},
        {"aToggleJumboQuader", "&Jumbo-Quader Ein/ Aus", "", "", E::Always, true},
        {"aStratModNumber", "&Modellierungszahl...", "", "", E::Always, false},
        {"actStratOptions", "Strategieeinstellungen...", "", "", E::Always, false},
        {"aBenchmark", "&Leistungstest", "", "", E::CompiledProject, false},
        {"aShowWelcome", "&Willkommen zu...", "", "", E::Always, false},
        {"aToggleShowWelcome", "&Begrüßung An/ Aus", "", "", E::Always, true},
        {"aShowProgInfo", "&Programminfo...", "", "", E::Always, false},
        {"aStartSelkan", "&SELKAN aufrufen...", "Zu SELKAN wechseln", "", E::Always, false},
        {"aStartTSU", "&VORTAN Grafik anzeigen...", "VORTAN-Grafik anzeigen", "", E::Always, false},
        {"aShowDirInfo", "Verzeichnisinfo...", "", "", E::Always, false},
        {"aWindowMax", "Hauptfenster max. Größe", "", "", E::Always, false},
        {"aShowWindowList", "Fensterliste", "", "Ctrl+W", E::Always, false},
        {"aWindowCascade", "Fenster kaskadieren", "", "", E::ChildWindows, false},
        {"aArrangeIcons", "Symbole anordnen", "", "", E::ChildWindows, false},
        {"aShowPopUp", "Popup-Menü aufrufen", "", "F8", E::Popup, false},
        {"aFocusButtons", "Schalterleiste fokussieren", "", "F9", E::Never, false},
        {"aShowHelpContent", "Hilfethemen", "", "F1", E::Always, false},
        {"actShowNutzerInformationen", "Nutzerinformationen...", "", "", E::Always, false},
        {"aShowHomepage", "&Homepage...", "", "", E::Always, false},
        {"aAbout", "&Info...", "Programminformationen", "", E::Always, false},
        {"actGetCurrentOptimizationProject", "SELKAN-Aufgabe holen", "", "", E::Always, false},
    };
    return List;
}

const TVortanActionInfo *FindVortanAction(std::string_view Name)
{
    // Linear, case-sensitive search in list order; the first equal name wins and an unknown name
    // gives nullptr.
    for (const TVortanActionInfo &A : VortanActions())
        if (Name == A.Name)
            return &A;
    return nullptr;
}

bool VortanActionEnabled(std::string_view Name, const TVortanCommandState &S)
{
    const TVortanActionInfo *A = FindVortanAction(Name);
    // A name not in the list, such as a menu's "-" or "@recent", counts as disabled.
    return A && VortanEnabled(A->Enable, S);
}

const std::vector<TVortanMenu> &VortanMenus()
{
    // Entries name actions from VortanActions, except "-" and "@recent", which are no action
    // names. Every action but actGetCurrentOptimizationProject appears in exactly one menu, in the
    // order of the action list.
    static const std::vector<TVortanMenu> List = {
        {"&Datei",
         {"aFileNew", "aFileOpen", "@recent", "-", "aFileSave", "aFileSaveAs", "-", "aFileClose", "aFileCloseAll", "-",
          "actExportData", "-", "aClose"}},
        {"&Eingabe", {"aInputZF", "aInputX0", "-", "aChangeDimension"}},
        {"&Ansicht", {"aNewGraphicWindow", "-", "aShowX0", "aShowXOpti"}},
        {"&Strategien",
         {"aStratNM", "aStratMC", "aStratGS", "aStratHJ", "aStratMCQ", "-", "aToggleMaximierung", "-", "aOptiStart",
          "aOptiUndo", "-", "aToggleAnimation", "aToggleARES", "aToggleJumboQuader", "-", "aStratModNumber",
          "actStratOptions"}},
        {"E&xtras", {"aBenchmark"}},
        {"&Fenster",
         {"aShowWelcome", "aToggleShowWelcome", "aShowProgInfo", "-", "aStartSelkan", "aStartTSU", "-", "aShowDirInfo",
          "-", "aWindowMax", "aShowWindowList", "aWindowCascade", "aArrangeIcons", "-", "aShowPopUp", "aFocusButtons"}},
        {"&Hilfe", {"aShowHelpContent", "actShowNutzerInformationen", "aShowHomepage", "-", "aAbout"}},
    };
    return List;
}

const std::vector<const char *> &VortanToolBar1()
{
    // actGetCurrentOptimizationProject is reachable only from this toolbar, as no menu lists it.
    static const std::vector<const char *> List = {"aFileNew",  "aFileOpen",  "aFileSave", "aInputZF",
                                                   "aNewGraphicWindow", "aShowX0", "aShowXOpti", "aOptiUndo",
                                                   "aOptiStart", "aAbout", "actGetCurrentOptimizationProject"};
    return List;
}

const std::vector<const char *> &VortanToolBar2()
{
    // Both entries also appear in the Fenster menu.
    static const std::vector<const char *> List = {"aStartSelkan", "aStartTSU"};
    return List;
}

std::string StrategyPanelText(int Strategy)
{
    static const char *const Names[] = {"NM", "MC", "GS", "HJ", "MCQ"};
    // Strategies are numbered from 1: 3 gives "Strategie: GS"; 0, 6 or a negative number give
    // "Strategie: ?".
    return std::string("Strategie: ") + (Strategy >= 1 && Strategy <= 5 ? Names[Strategy - 1] : "?");
}

// Cycles 1→2→3→4→5→1; any number outside 1..5 restarts at 1.
int NextStrategy(int Strategy) { return Strategy >= 1 && Strategy < 5 ? Strategy + 1 : 1; }

bool StrategyPanelHit(int X, const std::array<int, 5> &Widths)
{
    int Left = 0;
    // The strategy panel is the fifth; its left edge is the first four widths plus 4 after each.
    // Widths {100,100,130,130,60} put it at 476, so X from 477 to 535 hits and both borders miss.
    for (int i = 0; i < 4; ++i)
        Left += Widths[i] + 4;
    return X > Left && X < Left + Widths[4];
}

std::string FileNamePanelText(bool HasProject, const std::string &FileName, bool Modified, bool AnyChildEver)
{
    // Without a project the panel shows a blank once any child window has existed, otherwise the
    // welcome text.
    if (!HasProject)
        return AnyChildEver ? " " : "Willkommen zu VORTAN.";
    const std::string T = FileName.empty() ? std::string("Noch ohne Dateinamen.") : ShortenText(FileName, 42);
    // A modified project gets the prefix "* " before its name or the no-name text.
    return Modified ? "* " + T : T;
}

std::string BestCountText(int Count) { return "F(X)-Bestwerte: " + std::to_string(Count); }
std::string CallCountText(int Count) { return "F(X)-Aufrufe: " + std::to_string(Count); }

std::array<int, 5> StatusPanelWidths(const std::function<int(const std::string &)> &TextWidth, int Padding,
                                     const std::string &ProjectName, int WindowWidth)
{
    // Fit gives a panel its measured text width plus padding, but never less than Least.
    const auto Fit = [&](int Least, const std::string &Text) { return std::max(Least, TextWidth(Text) + Padding); };
    // Counters are ints: the largest has the most digits.
    constexpr int Largest = std::numeric_limits<int>::max();
    int Strategy = 50;
    // S runs from 0 to 5 so the width covers the "?" text as well as all five strategy names.
    for (int S = 0; S <= 5; ++S)
        Strategy = Fit(Strategy, StrategyPanelText(S));
    std::array<int, 5> W = {0, 0, Fit(130, BestCountText(Largest)), Fit(130, CallCountText(Largest)), Strategy};
    // Panel 1's path has up to 44 characters, far more than most names: the name gets at most a
    // third of the room the two share, a default name ("Projekt " and its number) always.
    const int Shared = WindowWidth - 90 - (W[2] + W[3] + W[4]);
    // Example: window 800 and panels 2 to 4 wide 130, 130 and 80 leave Shared = 800-90-340 = 370.
    // With "Projekt 999" fitting in 90, a name needing 200 is cut to 370/3 = 123, and panel 1 gets
    // 247.
    W[0] = std::min(Fit(50, ProjectName), std::max(Fit(50, "Projekt 999"), Shared / 3));
    // Panel 1 never drops below 50, even when Shared is small or negative; the widths may then
    // exceed the window.
    W[1] = std::max(50, Shared - W[0]);
    return W;
}
