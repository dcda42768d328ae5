#pragma once
// Program-wide values of the main program and the loading and saving of its options.
#include "selkan/engine/GrafikFarben.h"
#include "selkan/engine/GrafikOptionen.h"
#include "selkan/shell/ShellRegeln.h"

#include <QString>

class TSKNPreferences;

struct TSelkanGlobals {
    TFehlerkrit GlobalFehlerkrit = FKR_Gauss;
    bool PolAnalyseEnabled = true;
    bool AutoAnalyseEnabled = true;
    QString PrintFileName;  // $$PRINT.TXT in the private temporary folder
    TPrintMargins PrintMargins;
    TGrafikFarben AktGrafikFarben;
    TGrafikOptionen AktGrafikOptionen;
};
TSelkanGlobals &SelkanGlobals();

// Options and graphics settings from and into the program's settings; OptionenLaden returns the
// welcome switch, which the main window keeps.
bool OptionenLaden(TSKNPreferences &Prefs, TSelkanGlobals &G);
void OptionenSpeichern(TSKNPreferences &Prefs, const TSelkanGlobals &G, bool Begruessung);

// The report file of the text printouts: "" when the private temporary folder is not usable.
QString SelkanPrintFileName();
