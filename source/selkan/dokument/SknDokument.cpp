/*
 * Keeps one linkage record together with its project text and analysis state, and tells subscribed
 * observers of every change. Loading, saving, the take-over of a result file and the analysis all
 * change the record and then call Melden. Melden iterates over a copy of the subscriptions, so
 * observers may subscribe or unsubscribe while they are being told.
 */
#include "selkan/dokument/SknDokument.h"

#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/OptiAufgabe.h"

#include <algorithm>
#include <filesystem>
#include <new>

// Reports the state before and after the run. The notice wrapper below keeps an exception thrown
// by Weiter from leaving the state at "running".
bool AnalyseLauf(TGetriebeDaten &D, bool PolAnalyse, const TAnalyseWeiter &Weiter,
                 const std::function<void(TDokZustand)> &Zustand)
{
    if (!D.DatenGueltig) return false;
    if (Zustand) Zustand(TDokZustand::AnalyseLaeuft);
    // A notice that fails ends the run as a stop does: the state must not stay "running".
    TAnalyseWeiter Sicher;
    if (Weiter)
        Sicher = [&Weiter](const TGetriebeDaten &X) {
            try {
                return Weiter(X);
            } catch (...) {
                return false;
            }
        };
    AnalyseAusfuehren(D, PolAnalyse, TAnalyseUmfang::Vollstaendig, Sicher);
    if (Zustand) Zustand(D.AnalyseGueltig ? TDokZustand::Analysiert : TDokZustand::Fehlerhaft);
    return true;
}

TSknDokument::TSknDokument(const TGrafikOptionen *Programm) : FDaten(GetriebeDatenNew())
{
    // A null record becomes bad_alloc, so a constructed document always has a record.
    if (!FDaten) throw std::bad_alloc();
    GetriebeDatenClear(*FDaten, Programm);
}

TSknDokument::~TSknDokument()
{
    // A view that still listens must not keep a document that is gone.
    Schliessen();
    GetriebeDatenDispose(FDaten);
}

std::string DateiNameOhneOrdner(const std::string &Pfad)
{
    return std::filesystem::path(Pfad).filename().string();
}

void TSknDokument::SetProjektText(std::string Text)
{
    // An unchanged text sends no Name notice.
    if (Text == FProjektText) return;
    FProjektText = std::move(Text);
    Melden(TDokAenderung::Name);
}

void TSknDokument::SetZustand(TDokZustand Z)
{
    if (Z == FZustand) return;
    FZustand = Z;
    Melden(TDokAenderung::Zustand);
}

void TSknDokument::Leeren(const TGrafikOptionen *Programm)
{
    GetriebeDatenClear(*FDaten, Programm);
    Melden(TDokAenderung::Inhalt);
}

bool TSknDokument::Laden(const std::string &Pfad, const TGrafikOptionen *Programm)
{
    TGetriebeDaten &d = *FDaten;
    // The record is emptied before the read, and emptied again after a failure, so whatever a
    // failed reader left behind is never shown. Observers then get Inhalt for the empty record.
    GetriebeDatenClear(d, Programm);
    bool ok = false;
    try {
        ok = GetriebeDatenLaden(d, Pfad, true, Programm);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        GetriebeDatenClear(d, Programm);
        Melden(TDokAenderung::Inhalt);
        return false;
    }
    d.DateiName = Pfad;
    d.Geaendert = false;
    Melden(TDokAenderung::Inhalt);
    // Inhalt comes before Name. Name is sent only if the file's name differs from the old project
    // text.
    SetProjektText(DateiNameOhneOrdner(Pfad));
    return true;
}

bool TSknDokument::Schreiben(const std::string &Pfad)
{
    if (!GetriebeDatenSpeichern(*FDaten, Pfad)) return false;
    FDaten->DateiName = Pfad;
    FDaten->Geaendert = false;
    return true;
}

bool TSknDokument::Speichern(const std::string &Pfad)
{
    if (!Schreiben(Pfad)) return false;
    Melden(TDokAenderung::Name);
    return true;
}

bool TSknDokument::SpeichernUnter(const std::string &Pfad)
{
    if (!Schreiben(Pfad)) return false;
    // Set directly rather than through SetProjektText, so only the single Name notice below is
    // sent.
    FProjektText = DateiNameOhneOrdner(Pfad);
    Melden(TDokAenderung::Name);
    return true;
}

bool TSknDokument::ErgebnisUebernehmen(const std::string &Pfad, const TGrafikOptionen *Programm, bool PolAnalyse)
{
    TGetriebeDaten &d = *FDaten;
    // Kept so the record's file name can be put back after the read replaces the record's
    // contents.
    const std::string Name = d.DateiName;
    bool ok = false;
    try {
        // The reader changes the record only after the whole file was read.
        ok = GetriebeDatenLaden(d, Pfad, false, Programm);
    } catch (...) {
        ok = false;
    }
    if (!ok) return false;
    d.DateiName = Name;
    // Marked modified because the record now holds the result file's contents under its own name.
    d.Geaendert = true;
    Melden(TDokAenderung::Inhalt);
    // The take-over reports true even when Analyse finds invalid data and does nothing.
    Analyse(PolAnalyse);
    return true;
}

bool TSknDokument::Analyse(bool PolAnalyse, const TAnalyseWeiter &Weiter)
{
    // The state changes through SetZustand, so a Zustand notice goes out only on a real change.
    // Analyse is told only when a run took place.
    if (!AnalyseLauf(*FDaten, PolAnalyse, Weiter, [this](TDokZustand Z) { SetZustand(Z); })) return false;
    Melden(TDokAenderung::Analyse);
    return true;
}

void TSknDokument::ErgebnisseVerwerfen()
{
    // Resets the results without touching the state.
    AnalyseVorbereiten(*FDaten);
    Melden(TDokAenderung::Vermerkt);
}

bool TSknDokument::SetAktDGB(int Index)
{
    TGetriebeDaten &d = *FDaten;
    // Example with DGBAnzahl 3 and AktDGB 2: index 2 (unchanged) and index 4 (out of range) return
    // false, index 3 switches the group.
    if (!HatDaten() || Index < 1 || Index > d.Struktur.DGBAnzahl || Index == d.Struktur.AktDGB) return false;
    d.Struktur.AktDGB = Index;
    d.Analyse.AktDGB = Index;
    d.Geaendert = true;
    // Actual values are recomputed only from valid results; otherwise they are cleared.
    if (d.AnalyseGueltig)
        IstWerteBerechnen(d);
    else
        IstWerteClear(d.Aufgabe.IstWerte);
    Melden(TDokAenderung::Bearbeitet);
    return true;
}

void TSknDokument::Bearbeitet() { Melden(TDokAenderung::Bearbeitet); }

void TSknDokument::SetGeaendert()
{
    FDaten->Geaendert = true;
    Melden(TDokAenderung::Vermerkt);
}

void TSknDokument::Vermerken() { Melden(TDokAenderung::Vermerkt); }

void TSknDokument::Zurueckholen(const std::string &DateiName, bool MueMinRestrikt)
{
    FDaten->DateiName = DateiName;
    FDaten->Aufgabe.MueMinSollRestriktEnabled = MueMinRestrikt;
    Melden(TDokAenderung::Name);
}

void TSknDokument::Schliessen()
{
    if (FGeschlossen) return;
    FGeschlossen = true;
    Melden(TDokAenderung::Schluss);
}

int TSknDokument::Abonnieren(TBeobachter B)
{
    // Ids start at 1 and only increase, so an id is never reused.
    const int id = FNaechsteId++;
    // Shared, so the copy held by Melden keeps a function alive even after it is unsubscribed
    // during its own call.
    FAbos.push_back({id, std::make_shared<TBeobachter>(std::move(B))});
    return id;
}

void TSknDokument::Abbestellen(int Id)
{
    // An unknown id changes nothing.
    std::erase_if(FAbos, [Id](const TAbo &A) { return A.Id == Id; });
}

void TSknDokument::Melden(TDokAenderung A)
{
    // A copy: an observer may unsubscribe (itself or others) while being told.
    const std::vector<TAbo> abos = FAbos;
    for (const TAbo &a : abos) {
        // Checked against the current list: an observer removed earlier in this same notice is
        // skipped. One added during the notice is not in the copy and hears only later notices.
        const bool nochDa =
            std::any_of(FAbos.begin(), FAbos.end(), [&a](const TAbo &x) { return x.Id == a.Id; });
        if (nochDa && *a.B) (*a.B)(*this, A);
    }
}
