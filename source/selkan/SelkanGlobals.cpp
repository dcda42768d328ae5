/*
 * Holds the one set of program-wide values and copies them to and from the preferences. Colours
 * and graphics options go through their own load and save calls; the remaining options travel as
 * one TSelkanOptionen.
 */
#include "selkan/SelkanGlobals.h"

#include "shared/SafeFile.h"

TSelkanGlobals &SelkanGlobals()
{
    // Constructed on the first call with the defaults of TSelkanGlobals.
    static TSelkanGlobals g;
    return g;
}

bool OptionenLaden(TSKNPreferences &Prefs, TSelkanGlobals &g)
{
    GrafikFarbenLaden(g.AktGrafikFarben, Prefs);
    GrafikOptionenLaden(g.AktGrafikOptionen, Prefs);
    const TSelkanOptionen o = OptionenLesen(Prefs);
    g.GlobalFehlerkrit = o.Fehlerkrit;
    g.PrintMargins = o.Margins;
    g.PolAnalyseEnabled = o.PolAnalyse;
    g.AutoAnalyseEnabled = o.AutoAnalyse;
    // The welcome switch has no field in TSelkanGlobals, so it is handed back to the caller.
    return o.Begruessung;
}

void OptionenSpeichern(TSKNPreferences &Prefs, const TSelkanGlobals &g, bool Begruessung)
{
    GrafikFarbenSpeichern(g.AktGrafikFarben, Prefs);
    GrafikOptionenSpeichern(g.AktGrafikOptionen, Prefs);
    TSelkanOptionen o;
    // Passed in by the caller because the globals do not hold it.
    o.Begruessung = Begruessung;
    o.Fehlerkrit = g.GlobalFehlerkrit;
    o.Margins = g.PrintMargins;
    o.PolAnalyse = g.PolAnalyseEnabled;
    o.AutoAnalyse = g.AutoAnalyseEnabled;
    OptionenSchreiben(Prefs, o);
}

QString SelkanPrintFileName()
{
    const std::string dir = PrivateTempDir();
    // An empty name tells callers there is no usable folder.
    if (dir.empty()) return {};
    QString d = QString::fromStdString(dir);
    // Makes sure exactly one separator stands before the file name.
    if (!d.endsWith('/')) d += '/';
    return d + QStringLiteral("$$PRINT.TXT");
}
