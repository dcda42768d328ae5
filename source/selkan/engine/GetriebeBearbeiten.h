#pragma once
// The edit sequences of a document (new linkage, structure, drive control, dimensions, one
// element's dimensions) and the dimension input by drive and group type. They work on scratch
// copies and commit only what differs; every question goes through TGetriebeDialoge.
#include <cstdint>
#include <string>

#include "selkan/engine/AntriebEingabe.h"
#include "selkan/engine/DokZustand.h"
#include "selkan/engine/GetrStrukturEingabe.h"
#include "selkan/engine/GetriebeDaten.h"

class TAbmessungDialoge {
public:
    virtual ~TAbmessungDialoge() = default;
    // The drive dialog on a drive record: Mode 1 adds point H, Kind 1, 2, 5 or 6.
    virtual bool AbmessungenAntrieb(TAntriebAbm &Rec, int Mode, int Kind) = 0;
    virtual bool AbmessungenDGB(TDGBAbm &Rec, int Antrieb, int Typ, int Nummer) = 0;
    // Which elements: bit 0 the drive, bit i group i.
    virtual bool AbmessungenAendern(uint16_t &Teile, int Gruppen) = 0;
    virtual void Fehler(const std::string &Text) = 0;
};

class TGetriebeDialoge : public TStrukturDialoge, public TAntriebDialoge, public TAbmessungDialoge {
public:
    // The structure thumbnail stays on screen during a whole sequence.
    virtual void StrukturbildZeigen(bool /*Zeigen*/) {}
    virtual void Information(const std::string &Text) = 0;
    // The document's analysis state (Geaendert when a change is committed).
    virtual void Zustand(TDokZustand /*Zustand*/) {}
};

extern const char *const StrukturNichtBearbeitbarText;
extern const char *const KeineStrukturAenderungText;
extern const char *const StellungenGeaendertText;
extern const char *const StrukturGeaendertText;

// Wrappers by type; false (with the error text) for a type the input cannot handle.
bool AbmessungenAntriebBearbeiten(TAbmessungen &A, const TGetriebeStruktur &S, TAbmessungDialoge &Dlg);
bool AbmessungenDGBBearbeiten(TAbmessungen &A, const TGetriebeStruktur &S, int Index, TAbmessungDialoge &Dlg);
// The drive and every group in turn; copies back only when all were confirmed.
bool AbmessungenEingeben(TAbmessungen &A, const TGetriebeStruktur &S, TAbmessungDialoge &Dlg);

// Teil ≤ 0 new, 1 structure, 2 drive control, 3 dimensions, 5 structure and everything after it,
// 100 + i dimensions of element i. Ok reports that the document was changed (a new one accepted).
void GetriebeDatenBearbeiten(TGetriebeDaten &D, TGetriebeDialoge &Dlg, bool &Ok, int Teil);
