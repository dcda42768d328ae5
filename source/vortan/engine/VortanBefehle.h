#pragma once
// The workbench's command set without windows: every action with caption, hint, key and
// enabling rule, the menus and tool bars, and the status-bar texts.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// When an action may run.
enum class TVortanEnable {
    Always,
    Project,                 // a project active
    FormulaProject,          // an active project that is not extern
    CompiledFormulaProject,  // ... and compiled
    CompiledProject,         // a compiled project active
    CompiledProjectNoRun,    // ... and no run window open
    ResultsNoRun,            // a project with results active and no run window open
    ChildWindows,            // at least one child window registered
    Popup,                   // the active child has a popup menu
    Never,
};

// What the enabling depends on. Bits: the active project's state bits (1 compiled, 2 results,
// 4 modified, 8 extern); 0 without a project.
struct TVortanCommandState {
    bool HasProject = false;
    int Bits = 0;
    bool RunWindowOpen = false;
    int RegisteredWindows = 0;
    bool PopupAvailable = false;
};

bool VortanEnabled(TVortanEnable Rule, const TVortanCommandState &S);

struct TVortanActionInfo {
    const char *Name;
    const char *Caption;
    const char *Hint;     // "" without
    const char *Shortcut; // Qt's portable key text, "" without
    TVortanEnable Enable;
    bool Checkable;
};

// Every action in the order of the action list.
const std::vector<TVortanActionInfo> &VortanActions();
const TVortanActionInfo *FindVortanAction(std::string_view Name);
// False for an unknown name.
bool VortanActionEnabled(std::string_view Name, const TVortanCommandState &S);

// The menus in their order: caption and items; "-" is a separator, "@recent" the recent files.
struct TVortanMenu {
    const char *Caption;
    std::vector<const char *> Items;
};
const std::vector<TVortanMenu> &VortanMenus();
// Tool bar 1 and tool bar 2, buttons in order.
const std::vector<const char *> &VortanToolBar1();
const std::vector<const char *> &VortanToolBar2();

// Status panel 4: "Strategie: NM" ... "Strategie: MCQ", "Strategie: ?" for another number.
std::string StrategyPanelText(int Strategy);
// The panel-4 click: 1 -> 2 -> ... -> 5 -> 1 (any other number gives 1).
int NextStrategy(int Strategy);
// Whether a click at X (from the window's left edge) hits panel 4: strictly between the first
// four widths plus 4 pixels each and that plus the fifth width.
bool StrategyPanelHit(int X, const std::array<int, 5> &Widths);
// Panel 1: "* " for a modified project, its file name shortened to 42 characters or "Noch ohne
// Dateinamen."; without a project "Willkommen zu VORTAN." before any child window, else " ".
std::string FileNamePanelText(bool HasProject, const std::string &FileName, bool Modified, bool AnyChildEver);
std::string BestCountText(int Count);
std::string CallCountText(int Count);
// Widths of the five status panels for a window of WindowWidth pixels. TextWidth measures a
// text in the panels' font, Padding is what a panel adds around it (frame, margins). Panels 0, 2,
// 3 and 4 are never narrower than 50, 130, 130 and 50 pixels and wide enough for the longest
// text they show: the project's name, a counter at its largest value, the widest strategy. A
// long name is held to a third of the room panels 0 and 1 share (it is then shown shortened).
// Panel 1 takes what the window leaves (its width less 90 for spacing and the size grip), at
// least 50 pixels.
std::array<int, 5> StatusPanelWidths(const std::function<int(const std::string &)> &TextWidth, int Padding,
                                     const std::string &ProjectName, int WindowWidth);
