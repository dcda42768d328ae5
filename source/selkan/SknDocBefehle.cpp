/*
 * Implements the document window's commands for this program by forwarding each one to its dialog
 * or view function with the window's data. Dialogs are owned by the frame's dialog owner, and
 * state changes go to the window's document. Schema, tables and pole windows need no result; the
 * editing commands return whether something was changed or accepted.
 */
#include "selkan/SknDocBefehle.h"

#include "selkan/AufgabeDialoge.h"
#include "selkan/Form_300.h"
#include "selkan/GetriebeEingabe.h"
#include "selkan/KraftDialoge.h"
#include "selkan/SchemaAnbindung.h"
#include "selkan/SelkanAutomation.h"
#include "selkan/SelkanGlobals.h"
#include "shared/SknPreferences.h"
#include "selkan/fmAnalyseForm.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSelkanMainForm.h"

bool TSelkanDocBefehle::GetriebeDatenBearbeiten(TSknDocForm &F, int Part)
{
    bool Ok = false;
    ::GetriebeDatenBearbeiten(F.Daten(), F.Frame()->DialogOwner(), &F, Ok, Part,
                              [&F](TDokZustand Z) { F.Dokument().SetZustand(Z); });
    return Ok;
}

bool TSelkanDocBefehle::KinetostatikBearbeiten(TSknDocForm &F)
{
    bool Ok = false;
    ::KinetostatikBearbeiten(F.Daten(), &F, Ok);
    return Ok;
}

bool TSelkanDocBefehle::OptAufgabeBearbeiten(TSknDocForm &F, int Part)
{
    bool Changed = false;
    // Read before the dialog, so only a change from valid to invalid marks the document as
    // changed.
    const bool Analysiert = F.Daten().AnalyseGueltig;
    ::OptAufgabeBearbeiten(F.Daten(), F.Frame()->DialogOwner(), Changed, Part);
    // A committed plane angle moved the output group: the analysis is out of date.
    if (Analysiert && !F.Daten().AnalyseGueltig) F.Dokument().SetZustand(TDokZustand::Geaendert);
    return Changed;
}

bool TSelkanDocBefehle::AnalyseMitFenster(TSknDocForm &F, bool AutoClose)
{
    // A new or loading document's window is not shown yet: the analysis window then opens
    // centred over the frame instead of at the screen's corner.
    QWidget *Owner = F.isVisible() ? &F : F.Frame()->DialogOwner();
    // Unlike the editing commands this gets the whole document, not only its data.
    AnalyseAusfuehrenMitFenster(F.Dokument(), Owner, AutoClose, F.Frame()->Globals().PolAnalyseEnabled);
    // Always reports success; the analysis gives no result here.
    return true;
}

// The schema uses the frame's preferences and program values, not the window's own.
void TSelkanDocBefehle::ShowSchema(TSknDocForm &F) { SchemaZeigen(F, F.Frame()->Prefs(), F.Frame()->Globals()); }
void TSelkanDocBefehle::AntriebsTabelle(TSknDocForm &F, int Kind) { AntriebsTabelleZeigen(&F, F.Daten(), Kind); }
void TSelkanDocBefehle::UeGroessenTabelle(TSknDocForm &F) { UeGroessenTabelleZeigen(&F, F.Daten()); }
void TSelkanDocBefehle::FGroessenTabelle(TSknDocForm &F, int Groesse, int PunktCode)
{
    FGroessenTabelleZeigen(&F, F.Daten(), Groesse, PunktCode);
}
void TSelkanDocBefehle::PolFenster(TSknDocForm &F, int Mode) { PolFensterZeigen(&F, F.Daten(), Mode); }
void TSelkanDocBefehle::IstWerteTabelle(TSknDocForm &F) { IstWerteTabelleZeigen(&F, F.Daten()); }
void TSelkanDocBefehle::OptiStart(TSknDocForm &F) { OptimierungStarten(F); }
