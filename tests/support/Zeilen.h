#pragma once
// Splits a text at "\n" into its lines, as the file writers' output is compared line by line.
#include <string>
#include <vector>

// The lines of Text without their "\n"; a last line without one counts, a final "\n" adds none.
inline std::vector<std::string> Zeilen(const std::string &Text)
{
    std::vector<std::string> Z;
    std::string Zeile;
    for (char c : Text) {
        if (c == '\n') {
            Z.push_back(Zeile);
            Zeile.clear();
        } else {
            Zeile += c;
        }
    }
    if (!Zeile.empty()) Z.push_back(Zeile);
    return Z;
}
