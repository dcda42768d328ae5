#pragma once
// The status bar's file-name panel under the hint rule of both main programs: a hint swaps the
// panel's text out and puts it back when the hint ends.
#include <array>
#include <string>

// Status bar panel 1 with the hint rule: a hint swaps the panel's text out and back.
class TStatusTexte {
public:
    // Texts of the panels; panel 1 as now shown.
    std::array<std::string, 3> Panel;
    // Non-empty while a hint is shown.
    std::string Gesichert;

    void Hint(const std::string &H);
    // Writes the file-name text into the panel, or into the saved text while a hint shows.
    void SetFileNameText(const std::string &T);
};
