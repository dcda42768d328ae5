/*
 * Holds the main window's rules that need no widgets. Document state tests build the seven action
 * flags, and a static action table ties each action to one of those flags. Preferences are read
 * and written as text. The status text, structure lines and outline tree are derived from the
 * document data. Each Dok test requires the one it calls (valid data, then analysis, then poles),
 * and nullptr counts as no document.
 */
#include "selkan/shell/ShellRegeln.h"

#include "selkan/engine/GetriebeDaten.h"
#include "shared/Tools1.h"

#include <charconv>

bool DokHasData(const TGetriebeDaten *D) { return D && D->DatenGueltig; }
bool DokIsModified(const TGetriebeDaten *D) { return DokHasData(D) && D->Geaendert; }
bool DokIsAnalysed(const TGetriebeDaten *D) { return DokHasData(D) && D->AnalyseGueltig; }
bool DokHasPoles(const TGetriebeDaten *D) { return DokIsAnalysed(D) && D->PoleVollstaendig; }
bool DokHasOptAufgabe(const TGetriebeDaten *D) { return DokHasData(D) && OptAufgabeDefiniert(D->Aufgabe); }
bool DokHasIstWerte(const TGetriebeDaten *D) { return DokHasData(D) && IstWerteGueltig(D->Aufgabe.IstWerte); }
bool DokHasKraefte(const TGetriebeDaten *D) { return DokIsAnalysed(D) && D->Kraefte.Definiert; }
bool DokZweiAntriebe(const TGetriebeDaten *D)
{
    return DokHasData(D) && D->Struktur.Antrieb == Antriebsart::ZweiKurbeln;
}

TActionFlags GetActionFlags(const TGetriebeDaten *D)
{
    // This order fixes the flag indexes: 0 data, 1 analysed, 2 poles, 3 two drives, 4 forces, 5
    // task, 6 actual values.
    return {DokHasData(D),       DokIsAnalysed(D),    DokHasPoles(D),    DokZweiAntriebe(D),
            DokHasKraefte(D),    DokHasOptAufgabe(D), DokHasIstWerte(D)};
}

const std::vector<TSknActionInfo> &SknActions()
{
    // The number in each row is the index into TActionFlags that SknActionEnabled checks, or −1
    // for an action that is always enabled; aOptiDelete with 5 needs a defined task. The static
    // table is built once, so pointers from FindSknAction stay valid for the program's life.
    static const std::vector<TSknActionInfo> a = {
        {"aFileNew", "Neu...", "Neues Getriebe", "", -1, "Datei"},
        {"aFileOpen", "Öffnen...", "Datei öffnen", "F3", -1, "Datei"},
        {"aFileSave", "Speichern", "Datei speichern", "F2", 0, "Datei"},
        {"aFileSaveAs", "Speichern unter...", "Datei speichern unter", "", 0, "Datei"},
        {"aFileClose", "Schließen", "Datei schließen", "", 0, "Datei"},
        {"aFileInfo", "Datei-Info...", "Dateinformationen anzeigen", "", 0, "Datei"},
        {"aExport", "Daten für Excel...", "Daten exportieren", "", 0, "Datei"},
        {"aPrint", "Drucken...", "Drucken", "", 0, "Datei"},
        {"aPrintOptions", "Drucker einstellen...", "Druckereingenschaften", "", -1, "Datei"},
        {"aClose", "Beenden", "Programm beenden", "", -1, "Datei"},
        {"aInputStructure", "Getriebestruktur...", "", "", 0, "Eingabe"},
        {"aInputDrive", "Antriebssteuerung...", "", "", 0, "Eingabe"},
        {"aInputDimensions", "Abmessungen...", "Abmessungen ändern", "", 0, "Eingabe"},
        {"aSelectActiveDGB", "Aktuellen DGB festlegen...", "", "", 0, "Eingabe"},
        {"aInputKinetostatic", "Kinetostatik...", "Eingabe äußere Kräfte", "", 1, "Eingabe"},
        {"aAnalyse", "Analyse...", "", "", 0, "Eingabe"},
        {"aAnalyseOptions", "Analyseoptionen...", "", "", -1, "Eingabe"},
        {"aShowDriveData1", "1. Antrieb", "", "", 0, "Ausgabe"},
        {"aShowDriveData2", "2. Antrieb", "", "", 3, "Ausgabe"},
        {"aShowDriveForceTable", "Tabelle", "", "", 4, "Ausgabe"},
        {"aShowDriveForceDiagram", "Diagramm", "", "", 4, "Ausgabe"},
        {"aShowUeGroessenTable", "Tabelle", "", "", 1, "Ausgabe"},
        {"aShowUeGroessenDiagram", "Diagramm", "", "", 1, "Ausgabe"},
        {"aShowFGroessen", "Tabelle", "", "", 1, "Ausgabe"},
        // Like its table: the diagram needs an analysed document.
        {"aShowFueGroessenDiagram", "Diagramm", "", "", 1, "Ausgabe"},
        {"aShowShema", "Getriebeschema...", "Getriebschema anzeigen", "", 0, "Ausgabe"},
        {"aShowMPolCoords", "Koordinaten", "", "", 2, "Momentanpole"},
        {"aShowMPolFolge", "Polfolge", "Momentalpolfolge anzeigen", "", 2, "Momentanpole"},
        {"aExportPole", "Momentanpole exportieren...", "", "", 2, "Momentanpole"},
        {"aImportPole", "Momentanpole importieren...", "", "", 1, "Momentanpole"},
        {"aOptiNew", "Neue Aufgabe...", "", "", 0, "Optimierung"},
        {"aOptiDelete", "Aufgabe löschen...", "", "", 5, "Optimierung"},
        {"aOptiShowIst", "Istwerte anzeigen", "", "", 6, "Optimierung"},
        {"aOptiRefreshSoll", "Sollwerte aktualisieren", "", "", 5, "Optimierung"},
        {"aOptiGauss", "Fehler nach GAUSS", "", "", -1, "Optimierung"},
        {"aOptiTscheby", "Fehler nach TSCHEBYSCHEV", "", "", -1, "Optimierung"},
        {"aOptiStart", "Optimierungsmodul starten...", "Optimierung starten", "", 5, "Optimierung"},
        {"aOptiEditSynthese", "Syntheseaufgabe...", "", "Ctrl+E", 5, "OptimierungEdit"},
        {"aOptiEditFoKat", "Forderungskatalog...", "", "Ctrl+K", 5, "OptimierungEdit"},
        {"aOptiEditVarVektor", "Variablenvektor...", "", "Ctrl+I", 5, "OptimierungEdit"},
        {"aOptiEditSchranken", "Schranken...", "", "Ctrl+R", 5, "OptimierungEdit"},
        {"aOptiEditUeWinkel", "Übertragungswinkel...", "", "Ctrl+B", 5, "OptimierungEdit"},
        {"aShowWelcome", "Willkommen zu...", "", "", -1, "Fenster"},
        {"aToggleWelcome", "Begrüßung An/ Aus", "", "", -1, "Fenster"},
        {"aAbout", "Programminfo...", "Programminformationen", "", -1, "Fenster"},
        {"aStartVortan", "VORTAN aufrufen...", "Zu VORTAN wechseln", "", -1, "Fenster"},
        {"aStartTSU", "VORTAN-Grafik anzeigen", "", "", -1, "Fenster"},
        {"aShowDirInfo", "Verzeichnisinfo...", "", "", -1, "Fenster"},
        {"aWindowMax", "Hauptfenster max. Grösse", "", "", -1, "Fenster"},
        {"aWindowArrange", "Fenster anordnen", "", "", -1, "Fenster"},
        {"aWindowArrangeSymbols", "Symbole anordnen", "", "", -1, "Fenster"},
        {"aShowHelpContent", "Hilfethemen", "", "F1", -1, "Hilfe"},
        {"actShowNutzerInformationen", "Nutzerinformationen...", "", "", -1, "Hilfe"},
        {"aShowHomepage", "Homepage...", "", "", -1, "Hilfe"},
    };
    return a;
}

const TSknActionInfo *FindSknAction(std::string_view Name)
{
    // Linear search with exact comparison; the first row with the name wins.
    for (const auto &a : SknActions())
        if (Name == a.Name) return &a;
    return nullptr;
}

bool SknActionEnabled(const TSknActionInfo &A, const TActionFlags &F)
{
    // A negative flag means always enabled; any other flag must be below the size of TActionFlags.
    return A.Flag < 0 || F[static_cast<size_t>(A.Flag)];
}

namespace {
bool GanzeZahl(std::string_view t, long long &v)
{
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}
std::string Zahl(long long v) { return std::to_string(v); }
} // namespace

bool SchalterAusText(std::string_view Text)
{
    long long v = 0;
    // Any text that is not an integer counts as on; only a number equal to 0 turns the switch off.
    // "ja" gives true, " 0 " gives false.
    return !GanzeZahl(Text, v) || v != 0;
}

bool MarginAusText(std::string_view Text, int16_t &Wert)
{
    long long v = 0;
    // The range 0 … 32767 fits int16_t; a rejected text leaves Wert unchanged.
    if (!GanzeZahl(Text, v) || v < 0 || v > 32767) return false;
    Wert = static_cast<int16_t>(v);
    return true;
}

TSelkanOptionen OptionenLesen(const TSKNPreferences &P)
{
    TSelkanOptionen o;
    o.Begruessung = SchalterAusText(P.ReadSknSetting("Fenster", "Begrüßung", "1"));
    // A true switch selects GAUSS and false selects TSCHEBYSCHEV; OptionenSchreiben writes "1"
    // only for GAUSS, so the value survives the round trip.
    o.Fehlerkrit = SchalterAusText(P.ReadSknSetting("Optimierung", "Fehler", "1")) ? FKR_Gauss : FKR_Tschebyschev;
    auto rand = [&](const char *name) {
        int16_t v = 0;
        // A margin that fails to parse becomes 0.
        return MarginAusText(P.ReadSknSetting("Druck", name, "0"), v) ? v : int16_t(0);
    };
    o.Margins.Links = rand("links");
    o.Margins.Rechts = rand("rechts");
    o.Margins.Oben = rand("oben");
    o.Margins.Unten = rand("unten");
    o.PolAnalyse = SchalterAusText(P.ReadSknSetting("Optionen", "PolAnalyse", "1"));
    o.AutoAnalyse = SchalterAusText(P.ReadSknSetting("Optionen", "AutoAnalyse", "1"));
    return o;
}

void OptionenSchreiben(TSKNPreferences &P, const TSelkanOptionen &O)
{
    P.WriteSknSetting("Fenster", "Begrüßung", O.Begruessung ? "1" : "0");
    P.WriteSknSetting("Optimierung", "Fehler", O.Fehlerkrit == FKR_Gauss ? "1" : "0");
    // Negative margins are written as 0, which MarginAusText accepts on the next read.
    auto rand = [](int16_t v) { return Zahl(v < 0 ? 0 : v); };
    P.WriteSknSetting("Druck", "links", rand(O.Margins.Links));
    P.WriteSknSetting("Druck", "rechts", rand(O.Margins.Rechts));
    P.WriteSknSetting("Druck", "oben", rand(O.Margins.Oben));
    P.WriteSknSetting("Druck", "unten", rand(O.Margins.Unten));
    P.WriteSknSetting("Optionen", "PolAnalyse", O.PolAnalyse ? "1" : "0");
    P.WriteSknSetting("Optionen", "AutoAnalyse", O.AutoAnalyse ? "1" : "0");
}

std::string FileNameText(bool HatDokument, const std::string &DateiName, bool Modified, int PanelWidth,
                         int ProjektZaehler)
{
    // Without a document, the welcome text shows only while ProjektZaehler is 0; otherwise the
    // text is a single blank.
    if (!HatDokument) return ProjektZaehler == 0 ? "Willkommen zu SELKAN." : " ";
    // A panel width of 400 passes 50 to ShortenText; a leading "* " marks a modified document.
    std::string t = DateiName.empty() ? std::string("Noch ohne Dateinamen.") : ShortenText(DateiName, PanelWidth / 8);
    return Modified ? "* " + t : t;
}

std::string StrukturZeile(const TGetriebeDaten &D, int Row)
{
    const TGetriebeStruktur &s = D.Struktur;
    if (!s.Gueltig) return {};
    std::string t;
    // Row 0 is the drive line, and rows 1 … DGBAnzahl are group lines. Any invalid row, or a group
    // of type 0, gives an empty line.
    if (Row == 0) {
        t = AntriebKurzname(s.Antrieb);
        if (t.empty()) return {};
        t += s.Antrieb == Antriebsart::ZweiKurbeln ? " (Antriebe)" : " (Antrieb)";
        return t;
    }
    if (Row < 1 || Row > s.DGBAnzahl || Row > MaxDGB) return {};
    const int typ = s.DGBTyp[Row];
    if (typ == 0) return {};
    // Group 1 always uses connection 1 and, for a two-point type, −1; the other groups take their
    // points from Anschluss1 and Anschluss2.
    const int a1 = Row == 1 ? 1 : s.Anschluss1[Row];
    t = DGBKurzname(typ) + " " + AnschlussPunktName(s.Antrieb, a1);
    if (DGBZweiPunkte(typ)) t += "," + AnschlussPunktName(s.Antrieb, Row == 1 ? -1 : s.Anschluss2[Row]);
    if (Row == s.AktDGB) t += " (Abtrieb)";
    return t;
}

std::array<TOutlineRoot, 3> OutlineAufbauen(const TGetriebeDaten *D)
{
    // All three roots always exist, whatever D holds.
    std::array<TOutlineRoot, 3> r{{{"Getriebestruktur", {}}, {"Analysevorgaben", {}}, {"Optimierung", {}}}};
    if (D && D->Struktur.Gueltig) {
        // Empty lines are skipped, so only the drive and the listed groups become nodes.
        for (int row = 0; row <= MaxDGB; ++row) {
            std::string t = StrukturZeile(*D, row);
            if (!t.empty()) r[0].Nodes.push_back({t, StrukturKnoten(row)});
        }
    } else {
        r[0].Nodes.push_back({"(ungültig)", TOutlineKnoten::Keiner});
    }
    // With D present but its structure invalid, the first root shows "(ungültig)" while the second
    // still lists its two nodes.
    if (D) {
        r[1].Nodes.push_back(
            {"Antriebssteuerung (GST=" + Zahl(D->Steuerung.Stellungen) + ")", TOutlineKnoten::Steuerung});
        r[1].Nodes.push_back({"Kinetostatik (Kräfte=" + Zahl(D->Kraefte.Punkte) + ")", TOutlineKnoten::Kinetostatik});
    } else {
        r[1].Nodes.push_back({"(ungültig)", TOutlineKnoten::Keiner});
    }
    if (!D) {
        r[2].Nodes.push_back({"(ungültig)", TOutlineKnoten::Keiner});
    } else if (OptAufgabeDefiniert(D->Aufgabe)) {
        r[2].Nodes = {{"Syntheseaufgabe", TOutlineKnoten::Syntheseaufgabe},
                      {"Forderungskatalog", TOutlineKnoten::Forderungskatalog},
                      {"Variablenvektor (Dim=" + Zahl(OptVarAnzahl(D->Aufgabe)) + ")", TOutlineKnoten::Variablenvektor},
                      {"Schranken", TOutlineKnoten::Schranken},
                      {"Übertragungswinkel", TOutlineKnoten::Uebertragungswinkel}};
    } else {
        r[2].Nodes.push_back({"(Aufgabe erstellen)", TOutlineKnoten::AufgabeErstellen});
    }
    return r;
}
