/*
 * Sets up, resets, copies and tears down one linkage document record. The intended order is
 * GetriebeDatenNew (or Init on an existing record), then GetriebeDatenClear before use, then
 * GetriebeDatenDone or Dispose, which free the analysis and pole blocks that Init allocated. Clear
 * and the content copy touch only the document parts and the run state: the result and pole blocks
 * keep their allocation, and the copy leaves the destination's own blocks as they are.
 */
#include "selkan/engine/GetriebeDaten.h"

#include <cstdint>
#include <new>

namespace {

// Clears the state of a run; the result blocks keep their contents.
void AnalyseZustandClear(TAnalyseDaten &A)
{
    A.DGBAnzahl = 0;
    A.AktDGB = 0;
    A.Stellungen = 0;
    A.MueMin = 0;
    A.Element = 0;
    A.Stellung = 0;
    A.Fortschritt = 0;
    A.Fehlerzahl = 0;
    A.Marke.Fill(0);
    A.Fehlercode.Fill(0);
    A.Fertig = false;
    A.StellungFertig = false;
    A.ExtremaGueltig = false;
}

} // namespace

std::unique_ptr<TGetriebeDaten> GetriebeDatenNew()
{
    // nothrow turns a failed allocation into nullptr, and the "()" value-initialises the record,
    // so members without an initialiser start at zero.
    std::unique_ptr<TGetriebeDaten> D(new (std::nothrow) TGetriebeDaten());
    if (!D) return nullptr;
    // Returning nullptr here destroys D, so a failed Init frees the record.
    if (!GetriebeDatenInit(*D)) return nullptr;
    return D;
}

bool GetriebeDatenInit(TGetriebeDaten &D)
{
    OptAufgabeInit(D.Aufgabe);
    if (!AnalyseDatenNew(D.Analyse)) return false;
    if (!PolTabelleNew(D.Pole)) {
        // Releases the analysis block again so a failed Init does not keep it.
        AnalyseDatenDispose(D.Analyse);
        return false;
    }
    D.DateiName.clear();
    return true;
}

void AnalyseOptionenInit(TAnalyseOptionen &O, const TGrafikOptionen *Programm)
{
    O = TAnalyseOptionen{};
    if (Programm) {
        O.GrafikOptionen = Programm->Option;
    } else {
        TGrafikOptionen Vorgabe;
        GrafikOptionenDefault(Vorgabe);
        O.GrafikOptionen = Vorgabe.Option;
    }
}

void AnalyseOptionenMaskieren(TAnalyseOptionen &O, const TGetriebeStruktur &S)
{
    const TStrukturElemente E = GetrStrukturElemente(S);
    for (int Art = 1; Art <= 6; ++Art) {
        auto &Anzeige = O.Anzeige[Art];
        // Bits 0, 1, 2 of the drive entry follow structure elements 1, 2, 3; group i keeps bit 2
        // only with element 3 + i, and groups beyond DGBAnzahl lose all bits, e.g. with two groups
        // the entries 3 … MaxDGB become 0 in all six kinds.
        if (!E[1]) Anzeige[0] &= uint8_t(~1u);
        if (!E[2]) Anzeige[0] &= uint8_t(~2u);
        if (!E[3]) Anzeige[0] &= uint8_t(~4u);
        for (int i = 1; i <= MaxDGB; ++i) {
            if (i > S.DGBAnzahl)
                Anzeige[i] = 0;
            else if (!E[3 + i])
                Anzeige[i] &= uint8_t(~4u);
        }
    }
}

void GetriebeDatenClear(TGetriebeDaten &D, const TGrafikOptionen *Programm)
{
    AeussereKraefteClear(D.Kraefte);
    AnalyseOptionenInit(D.Optionen, Programm);
    D.DateiName.clear();
    D.DateiInfo = TDateiInfo{};
    GetrStrukturInit(D.Struktur);
    AntriebSteuerungInit(D.Steuerung);
    for (auto &Text : D.Steuerung.GSTText) Text.clear();
    AbmessungenInit(D.Abmessungen);
    D.DatenGueltig = false;
    D.Geaendert = false;
    D.AnalyseGueltig = false;
    D.PoleVollstaendig = false;
    AnalyseZustandClear(D.Analyse);
    OptAufgabeClear(D.Aufgabe);
}

void GetriebeDatenDone(TGetriebeDaten &D)
{
    PolTabelleDispose(D.Pole);
    AnalyseDatenDispose(D.Analyse);
    D.DateiName.clear();
    D.DateiName.shrink_to_fit();
}

void GetriebeDatenDispose(std::unique_ptr<TGetriebeDaten> &D)
{
    if (!D) return;
    GetriebeDatenDone(*D);
    D.reset();
}

void GetriebeDatenInhaltCopy(TGetriebeDaten &Dest, const TGetriebeDaten &Src)
{
    if (&Dest == &Src) return;
    Dest.Kraefte = Src.Kraefte;
    Dest.Optionen = Src.Optionen;
    Dest.DateiName = Src.DateiName;
    Dest.DateiInfo = Src.DateiInfo;
    Dest.Struktur = Src.Struktur;
    Dest.Steuerung = Src.Steuerung;
    AbmessungenCopy(Dest.Abmessungen, &Src.Abmessungen);
    Dest.DatenGueltig = Src.DatenGueltig;
    Dest.Geaendert = Src.Geaendert;
    Dest.AnalyseGueltig = Src.AnalyseGueltig;
    Dest.PoleVollstaendig = Src.PoleVollstaendig;
    Dest.Aufgabe = Src.Aufgabe;
}
