/*
 * Pure helpers for the film export that keep no state: frame rate and frame delay from the frame
 * count and playing time, the GIF delay, the picture sizes and the width change for the window's
 * proportions, and the folder, frame and list file names. FilmGesamtbild gives the composite that
 * FilmBild then scales.
 */
#include "selkan/film/FilmRegeln.h"

#include "shared/SafeFile.h"

#include <algorithm>
#include <cmath>

// Integer division: 100 frames over 10 seconds give 100 / 10 + 1 = 11; no playing time gives 1.
int FilmBildrate(int Bilder, int Sekunden) { return Sekunden > 0 ? Bilder / Sekunden + 1 : 1; }

// 100 frames over 10 seconds give 100 ms each; no frames give 0 instead of dividing by zero.
int FilmBildDauerMs(int Bilder, int Sekunden) { return Bilder > 0 ? Sekunden * 1000 / Bilder : 0; }

int GifVerzoegerung(int DelayMs) { return std::max(2, DelayMs / 10); }

TFilmGroesse FilmGesamtbild(int SchemaBreite, int SchemaHoehe, bool MitDiagramm, int DiagrammBreite)
{
    TFilmGroesse g{SchemaBreite, SchemaHoehe};
    if (MitDiagramm) g.Breite += 10 + DiagrammBreite;
    return g;
}

TFilmGroesse FilmBild(const TFilmGroesse &Gesamt, bool Skalieren, int Hoehe)
{
    if (!Skalieren || Gesamt.Hoehe <= 0) return Gesamt;
    // The width keeps the composite's proportions: 640 x 480 scaled to 240 gives 320 x 240, and
    // the width never drops below 1.
    const double w = static_cast<double>(Gesamt.Breite) * Hoehe / Gesamt.Hoehe;
    return {std::max(1, static_cast<int>(std::lround(w))), Hoehe};
}

int SeitenverhaeltnisAenderung(int SchemaBreite, int SchemaHoehe, bool MitDiagramm, int DiagrammBreite)
{
    const int w = SchemaBreite + (MitDiagramm ? DiagrammBreite : 0);
    if (w <= 0 || SchemaHoehe <= 0) return 0;
    // The ratio in single precision, as the window measured it.
    const float verhaeltnis = static_cast<float>(w) / static_cast<float>(SchemaHoehe);
    const double h = static_cast<double>(static_cast<float>(w) / verhaeltnis);
    // The target height factor is 1.16 for the scheme alone and 2.32 with the diagram: a 400 x 300
    // scheme alone gives lround(1.16 * 300) − 400 = −52.
    return static_cast<int>(std::lround((MitDiagramm ? 2.32 : 1.16) * h)) - w;
}

std::string FilmOrdner(std::string Text)
{
    while (Text.size() > 1 && (Text.back() == '/' || Text.back() == '\\')) Text.pop_back();
    return Text;
}

std::string FilmBildDatei(const std::string &Ordner, const std::string &Name, int Stellung)
{
    return Ordner + "/" + Name + "/" + std::to_string(Stellung) + ".bmp";
}

std::string FilmListenDatei(const std::string &Ordner, const std::string &Name)
{
    return Ordner + "/" + Name + "/liste_" + Name + ".txt";
}

bool FilmListeSpeichern(const std::string &Datei, const std::vector<std::string> &Bilder)
{
    return SaveFileAtomic(Datei, JoinCrLf(Bilder));
}

std::string FilmName(const std::string &ProjektText)
{
    const size_t slash = ProjektText.find_last_of('/');
    const size_t punkt = ProjektText.find_last_of('.');
    // Only "/" counts as a separator: "dir/x.skn" gives "dir/x", while "a.b/x" stays whole because
    // its dot lies before the last slash.
    if (punkt == std::string::npos || (slash != std::string::npos && punkt < slash)) return ProjektText;
    return ProjektText.substr(0, punkt);
}
