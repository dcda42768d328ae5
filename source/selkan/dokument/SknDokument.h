#pragma once
// One open linkage document without its windows: the record, its project text, its analysis
// state, loading, saving, the take-over of an optimisation's result and the analysis run. Every
// change goes through it and comes with a notice (TDokAenderung); the windows that show a
// document subscribe to it and follow: the document window (caption, outline), the main window
// (status bar and actions of the active document) and the schematic window (caption, binding,
// its close with the document), each in its DokumentGemeldet.
#include "selkan/engine/DokZustand.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TGrafikOptionen;

// What a notice tells. Every change of the document comes with one, also when the analysis state
// stays as it was.
enum class TDokAenderung {
    Zustand,     // the analysis state changed (Zustand())
    Analyse,     // a run finished: results, poles, actual values
    Inhalt,      // the record was replaced as a whole: loaded, emptied, an optimisation taken over
    Name,        // the project text or the file name: saved, saved under a new name
    Bearbeitet,  // an edit of what the outline lists: structure, drive control, forces, output
                 // group, the task
    Vermerkt,    // a change the outline does not list: dimensions alone, the modified flag, the
                 // file information, results reset by an edit, poles read from a file, target
                 // values
    Schluss,     // the document is closing: its views let go of it and close
};

// The sequence of one analysis run of a record with valid data: state 2, the whole run (stopped
// when Weiter says so or fails), state 4 when the results are valid, else 3. Nothing happens to
// invalid data (false, no state reported).
bool AnalyseLauf(TGetriebeDaten &D, bool PolAnalyse, const TAnalyseWeiter &Weiter,
                 const std::function<void(TDokZustand)> &Zustand);

class TSknDokument {
public:
    using TBeobachter = std::function<void(TSknDokument &, TDokAenderung)>;

    // An empty record with the program's graphics options (their defaults without).
    explicit TSknDokument(const TGrafikOptionen *Programm = nullptr);
    // Tells Schluss first unless Schliessen did.
    ~TSknDokument();
    TSknDokument(const TSknDokument &) = delete;
    TSknDokument &operator=(const TSknDokument &) = delete;

    // The record. Whoever changes it through this reference tells the document afterwards
    // (Bearbeitet, SetGeaendert, Vermerken, SetZustand): its views know only what they are told.
    TGetriebeDaten &Daten() { return *FDaten; }
    const TGetriebeDaten &Daten() const { return *FDaten; }
    // "Projekt n" of a new document, the file's name (without folder) once loaded or saved under
    // one.
    const std::string &ProjektText() const { return FProjektText; }
    // Notice Name when it changes.
    void SetProjektText(std::string Text);
    const std::string &DateiName() const { return FDaten->DateiName; }
    bool HatDaten() const { return FDaten->DatenGueltig; }
    bool IstGeaendert() const { return HatDaten() && FDaten->Geaendert; }

    TDokZustand Zustand() const { return FZustand; }
    // Notice Zustand when the state changes.
    void SetZustand(TDokZustand Z);

    // Empties the record (state unchanged); notice Inhalt.
    void Leeren(const TGrafikOptionen *Programm);
    // A failed load leaves an empty record; a loaded one is unmodified and has the file's name
    // and, as its project text, the file's name without folder. Notice Inhalt, and Name after a
    // load.
    bool Laden(const std::string &Pfad, const TGrafikOptionen *Programm);
    // A saved record is unmodified and has the file's name (the project text stays); a failed
    // save changes nothing. Notice Name after a save.
    bool Speichern(const std::string &Pfad);
    // As Speichern, and the project text becomes the file's name without folder.
    bool SpeichernUnter(const std::string &Pfad);
    // The take-over of an optimisation's result: the file is read over the record (not emptied
    // first), the record keeps its file name, is marked modified (notice Inhalt) and analysed
    // (the notices of Analyse). A file that cannot be read changes nothing: false, no notice.
    bool ErgebnisUebernehmen(const std::string &Pfad, const TGrafikOptionen *Programm, bool PolAnalyse);
    // The analysis run (see AnalyseLauf); then the notice Analyse. False for invalid data.
    bool Analyse(bool PolAnalyse, const TAnalyseWeiter &Weiter = {});
    // An edit without an analysis: the results are reset; notice Vermerkt.
    void ErgebnisseVerwerfen();
    // The output group (1 ... number of groups); false when out of range or unchanged. Modifies
    // the record, renews or clears the task's actual values; notice Bearbeitet.
    bool SetAktDGB(int Index);
    // An edit through Daten() changed the linkage (structure, drive control, forces) or its task;
    // the edit marked the record modified itself. Notice Bearbeitet.
    void Bearbeitet();
    // Marks the record modified after a change the outline does not list (the file information,
    // the target values); notice Vermerkt.
    void SetGeaendert();
    // A change the outline does not list: one the edit marked modified itself (the dimensions of
    // one element), or one that leaves the record unmodified (the poles read from a file).
    // Notice Vermerkt.
    void Vermerken();
    // After an external optimisation the record takes back what it had before the run: its file
    // name and the task's restriction switch (the project text stays); notice Name.
    void Zurueckholen(const std::string &DateiName, bool MueMinRestrikt);
    // The document closes: notice Schluss (once; the destructor does it otherwise).
    void Schliessen();

    // Observers; the id unsubscribes. An observer may unsubscribe itself during a notice. One that
    // stays subscribed hears Schluss when the document goes, so it must not go first.
    int Abonnieren(TBeobachter B);
    void Abbestellen(int Id);

private:
    // Writes the file; the saved record has its name and is unmodified. No notice.
    bool Schreiben(const std::string &Pfad);
    void Melden(TDokAenderung A);

    std::unique_ptr<TGetriebeDaten> FDaten;
    std::string FProjektText;
    TDokZustand FZustand = TDokZustand::Neu;
    bool FGeschlossen = false;
    struct TAbo {
        int Id;
        std::shared_ptr<TBeobachter> B;
    };
    std::vector<TAbo> FAbos;
    int FNaechsteId = 1;
};

// The file's name without its folder: the project text of a loaded or renamed document.
std::string DateiNameOhneOrdner(const std::string &Pfad);
