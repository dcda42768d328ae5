#pragma once
// The analysis state of an open document, named where the edit sequences set it and where the
// document and its windows read it.

enum class TDokZustand : int {
    Neu = 0,            // not yet analysed
    Geaendert = 1,      // an edit made the results out of date
    AnalyseLaeuft = 2,  // a run is going on
    Fehlerhaft = 3,     // the last run did not give valid results
    Analysiert = 4,     // the last run gave valid results
};

// States in which the results of a finished run are there to be shown (3 and 4).
constexpr bool ZustandMitErgebnis(TDokZustand Z)
{
    return Z == TDokZustand::Fehlerhaft || Z == TDokZustand::Analysiert;
}
