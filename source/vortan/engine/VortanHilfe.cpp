/*
 * Maps a help context number to its anchor on the help page by a linear search of a fixed table.
 */
#include "vortan/engine/VortanHilfe.h"

#include <utility>

std::string VortanHilfeAnker(int Context)
{
    static const std::pair<int, const char *> Tabelle[] = {
        {VortanHilfeThemen, "themen"},
        {522300, "zf-grafik-3d"},
        {522400, "zf-grafik-2d"},
        {522500, "zf-grafik-einstellungen"},
        {522600, "zf-grafik-farben"},
    };
    for (const auto &[C, A] : Tabelle)
        if (C == Context) return A;
    // Any context missing from the table gets the topic list.
    return "themen";
}
