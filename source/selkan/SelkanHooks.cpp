#include "selkan/SelkanHooks.h"

#include "selkan/GetriebeEingabe.h"
#include "selkan/KraftDialoge.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/fmSelkanMainForm.h"
#include "selkan/fmAnalyseForm.h"
#include "selkan/fmSKNDocForm.h"

void InstallSelkanHooks()
{
    TSknDocHooks &H = SknDocHooks();
    H.GetriebeDatenBearbeiten = [](TSknDocForm &F, int Part) {
        bool Ok = false;
        GetriebeDatenBearbeiten(F.Daten(), F.GetMainForm(), &F, Ok, Part, [&F](int Z) { F.SetState(Z); });
        return Ok;
    };
    H.KinetostatikBearbeiten = [](TSknDocForm &F) {
        bool Ok = false;
        KinetostatikBearbeiten(F.Daten(), &F, Ok);
        return Ok;
    };
    H.AnalyseMitFenster = [](TSknDocForm &F, bool AutoClose) {
        AnalyseAusfuehrenMitFenster(F.Daten(), &F, AutoClose, SelkanGlobals().PolAnalyseEnabled,
                                    [&F](int Z) { F.SetState(Z); });
    };
}
