#pragma once
// One open linkage document without its windows: the record, its project text, its analysis
// state, loading, saving and the analysis run. Windows show a document and listen to its notices.
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TGrafikOptionen;

// The analysis state; the numbers are those the edit sequences and the schematic binding use.
enum class TDokZustand : int {
    Neu = 0,            // not yet analysed
    Geaendert = 1,      // an edit made the results out of date
    AnalyseLaeuft = 2,  // a run is going on
    Fehlerhaft = 3,     // the last run did not give valid results
    Analysiert = 4,     // the last run gave valid results
};

// What changed: the state, or the results of a finished run (the outline and actions follow).
enum class TDokAenderung { Zustand, Analyse };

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
    ~TSknDokument();
    TSknDokument(const TSknDokument &) = delete;
    TSknDokument &operator=(const TSknDokument &) = delete;

    TGetriebeDaten &Daten() { return *FDaten; }
    const TGetriebeDaten &Daten() const { return *FDaten; }
    // "Projekt n" of a new document, the file's name once saved under one.
    const std::string &ProjektText() const { return FProjektText; }
    void SetProjektText(std::string Text) { FProjektText = std::move(Text); }
    const std::string &DateiName() const { return FDaten->DateiName; }
    bool HatDaten() const { return FDaten->DatenGueltig; }
    bool IstGeaendert() const { return HatDaten() && FDaten->Geaendert; }
    void SetGeaendert() { FDaten->Geaendert = true; }

    TDokZustand Zustand() const { return FZustand; }
    // Notifies the observers when the state changes.
    void SetZustand(TDokZustand Z);

    // Empties the record (state unchanged).
    void Leeren(const TGrafikOptionen *Programm);
    // A failed load leaves an empty record; a loaded one is unmodified and has the file's name.
    bool Laden(const std::string &Pfad, const TGrafikOptionen *Programm);
    // A saved record is unmodified and has the file's name; a failed save changes nothing.
    bool Speichern(const std::string &Pfad);
    // The analysis run (see AnalyseLauf); then the notice Analyse. False for invalid data.
    bool Analyse(bool PolAnalyse, const TAnalyseWeiter &Weiter = {});
    // An edit without an analysis: the results are reset.
    void ErgebnisseVerwerfen();
    // The output group (1 ... number of groups); false when out of range or unchanged. Modifies
    // the record and renews or clears the task's actual values.
    bool SetAktDGB(int Index);

    // Observers; the id unsubscribes. An observer may unsubscribe itself during a notice.
    int Abonnieren(TBeobachter B);
    void Abbestellen(int Id);

private:
    void Melden(TDokAenderung A);

    std::unique_ptr<TGetriebeDaten> FDaten;
    std::string FProjektText;
    TDokZustand FZustand = TDokZustand::Neu;
    struct TAbo {
        int Id;
        std::shared_ptr<TBeobachter> B;
    };
    std::vector<TAbo> FAbos;
    int FNaechsteId = 1;
};
