#include "selkan/engine/GetriebeDaten.h"

#include <cstdint>
#include <functional>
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

// A pointer into Src's record moved to the same place in Dest's record; others unchanged.
template <class T>
T *Umhaengen(T *p, const TGetriebeDaten &Src, TGetriebeDaten &Dest)
{
    if (!p) return p;
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    const auto s = reinterpret_cast<std::uintptr_t>(&Src);
    if (a < s || a >= s + sizeof(TGetriebeDaten)) return p;
    return reinterpret_cast<T *>(reinterpret_cast<std::uintptr_t>(&Dest) + (a - s));
}

} // namespace

std::unique_ptr<TGetriebeDaten> GetriebeDatenNew()
{
    std::unique_ptr<TGetriebeDaten> D(new (std::nothrow) TGetriebeDaten());
    if (!D) return nullptr;
    if (!GetriebeDatenInit(*D)) return nullptr;
    return D;
}

bool GetriebeDatenInit(TGetriebeDaten &D)
{
    D.Abmessungen.Struktur = &D.Struktur;
    OptAufgabeInit(D.Aufgabe, &D);
    if (!AnalyseDatenNew(D.Analyse)) return false;
    if (!PolTabelleNew(D.Pole)) {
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
    AbmessungenInit(D.Abmessungen, &D.Struktur);
    D.DatenGueltig = false;
    D.Geaendert = false;
    D.AnalyseGueltig = false;
    D.PoleVollstaendig = false;
    AnalyseZustandClear(D.Analyse);
    if (D.Aufgabe.Dokument != &D) OptAufgabeInit(D.Aufgabe, &D);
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
    Dest.Abmessungen.Struktur = &Dest.Struktur;
    Dest.DatenGueltig = Src.DatenGueltig;
    Dest.Geaendert = Src.Geaendert;
    Dest.AnalyseGueltig = Src.AnalyseGueltig;
    Dest.PoleVollstaendig = Src.PoleVollstaendig;
    Dest.Aufgabe = Src.Aufgabe;
    Dest.Aufgabe.Dokument = &Dest;
    Dest.Aufgabe.IstWerte.Aufgabe = &Dest.Aufgabe;
    Dest.Aufgabe.IstWerte.Dokument = &Dest;
    for (TOptVariable &V : Dest.Aufgabe.Variablen) V.Wert = Umhaengen(V.Wert, Src, Dest);
}
