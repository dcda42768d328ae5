#pragma once
// Numbers and names of the film export of the schematic window, without widgets.
#include <string>
#include <vector>

// Frames per second of the video: the frames over the playing time, rounded down, plus one (the
// video runs a little shorter than the chosen time).
int FilmBildrate(int Bilder, int Sekunden);
// Delay of one frame in milliseconds: the playing time shared by the frames.
int FilmBildDauerMs(int Bilder, int Sekunden);
// Delay in hundredths for the GIF's control block: DelayMs / 10, never below 2 (players treat 0
// and 1 as "as fast as possible").
int GifVerzoegerung(int DelayMs);

struct TFilmGroesse {
    int Breite = 0, Hoehe = 0;
};
// The composite picture: the scheme, and 10 pixels right of it the diagram while it is shown.
TFilmGroesse FilmGesamtbild(int SchemaBreite, int SchemaHoehe, bool MitDiagramm, int DiagrammBreite);
// The frame: the composite, or scaled to Hoehe with the composite's proportions.
TFilmGroesse FilmBild(const TFilmGroesse &Gesamt, bool Skalieren, int Hoehe);
// Change of the window width that gives the schematic the film's proportions.
int SeitenverhaeltnisAenderung(int SchemaBreite, int SchemaHoehe, bool MitDiagramm, int DiagrammBreite);

// The folder as typed, without a trailing separator ("/" or "\").
std::string FilmOrdner(std::string Text);
// Ordner/Name/k.bmp and Ordner/Name/liste_Name.txt.
std::string FilmBildDatei(const std::string &Ordner, const std::string &Name, int Stellung);
std::string FilmListenDatei(const std::string &Ordner, const std::string &Name);
// The frame list for the video tool: the frames' names, UTF-8 with CR LF, so any name survives.
bool FilmListeSpeichern(const std::string &Datei, const std::vector<std::string> &Bilder);
// The document's project text without its extension.
std::string FilmName(const std::string &ProjektText);
