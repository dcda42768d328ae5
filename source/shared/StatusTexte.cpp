/*
 * Hint and SetFileNameText share Gesichert: while a hint shows it holds the file-name text, with a
 * blank for an empty one because an empty Gesichert means no hint. A name set meanwhile therefore
 * returns when the hint ends.
 */
#include "shared/StatusTexte.h"

void TStatusTexte::Hint(const std::string &H)
{
    if (H.empty()) {
        if (!Gesichert.empty()) {
            Panel[1] = Gesichert;
            Gesichert.clear();
        }
        return;
    }
    if (Gesichert.empty()) Gesichert = Panel[1].empty() ? " " : Panel[1];
    Panel[1] = H;
}

void TStatusTexte::SetFileNameText(const std::string &T)
{
    if (!Gesichert.empty())
        Gesichert = T.empty() ? " " : T;
    else
        Panel[1] = T;
}
