/*
 * Fills the document window's command hooks with lambdas that call the input dialogs, the force
 * input and the analysis window. Each lambda passes the window's data and a callback that sets the
 * window's state, and returns the dialog's result.
 */
#include "selkan/SelkanHooks.h"

#include "selkan/AufgabeDialoge.h"

#include "selkan/GetriebeEingabe.h"
#include "selkan/KraftDialoge.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/fmSelkanMainForm.h"
#include "selkan/fmAnalyseForm.h"
#include "selkan/fmSKNDocForm.h"

namespace {

// The synthesis task commands of a document window.
void InstallAufgabeHook()
{
    // AnalyseGueltig is read before the dialog, so only a change from valid to invalid counts.
    SknDocHooks().OptAufgabeBearbeiten = [](TSknDocForm &F, int Part) {
        bool Changed = false;
        const bool Analysiert = F.Daten().AnalyseGueltig;
        OptAufgabeBearbeiten(F.Daten(), F.GetMainForm(), Changed, Part);
        // A committed plane angle moved the output group: the analysis is out of date.
        if (Analysiert && !F.Daten().AnalyseGueltig) F.SetState(1);
        return Changed;
    };
}

}  // namespace

void InstallSelkanHooks()
{
    InstallAufgabeHook();
    TSknDocHooks &H = SknDocHooks();
    H.GetriebeDatenBearbeiten = [](TSknDocForm &F, int Part) {
        bool Ok = false;
        // The callback lets the dialog set the window's state while it runs.
        GetriebeDatenBearbeiten(F.Daten(), F.GetMainForm(), &F, Ok, Part, [&F](int Z) { F.SetState(Z); });
        return Ok;
    };
    H.KinetostatikBearbeiten = [](TSknDocForm &F) {
        bool Ok = false;
        KinetostatikBearbeiten(F.Daten(), &F, Ok);
        return Ok;
    };
    H.AnalyseMitFenster = [](TSknDocForm &F, bool AutoClose) {
        // PolAnalyseEnabled is read at each call, so a changed option takes effect with the next
        // analysis.
        AnalyseAusfuehrenMitFenster(F.Daten(), &F, AutoClose, SelkanGlobals().PolAnalyseEnabled,
                                    [&F](int Z) { F.SetState(Z); });
    };
}
