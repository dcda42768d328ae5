#pragma once
// The document commands of the program: the input dialogs, the edit sequences, the analysis
// window, the schematic and result windows and the external optimisation behind a document
// window's commands. The program's start hands them to the main window.
#include "selkan/SknDocFrame.h"

class TSelkanDocBefehle : public ISknDocBefehle {
public:
    bool GetriebeDatenBearbeiten(TSknDocForm &F, int Part) override;
    bool KinetostatikBearbeiten(TSknDocForm &F) override;
    bool OptAufgabeBearbeiten(TSknDocForm &F, int Part) override;
    bool AnalyseMitFenster(TSknDocForm &F, bool AutoClose) override;
    void ShowSchema(TSknDocForm &F) override;
    void AntriebsTabelle(TSknDocForm &F, int Kind) override;
    void UeGroessenTabelle(TSknDocForm &F) override;
    void FGroessenTabelle(TSknDocForm &F, int Groesse, int PunktCode) override;
    void PolFenster(TSknDocForm &F, int Mode) override;
    void IstWerteTabelle(TSknDocForm &F) override;
    void OptiStart(TSknDocForm &F) override;
};
