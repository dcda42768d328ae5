#include "selkan/SelkanGlobals.h"

#include "shared/SafeFile.h"

TSelkanGlobals &SelkanGlobals()
{
    static TSelkanGlobals g;
    return g;
}

bool OptionenLaden()
{
    TSelkanGlobals &g = SelkanGlobals();
    GrafikFarbenLaden(g.AktGrafikFarben, SknPrefs());
    GrafikOptionenLaden(g.AktGrafikOptionen, SknPrefs());
    const TSelkanOptionen o = OptionenLesen(SknPrefs());
    g.GlobalFehlerkrit = o.Fehlerkrit;
    g.PrintMargins = o.Margins;
    g.PolAnalyseEnabled = o.PolAnalyse;
    g.AutoAnalyseEnabled = o.AutoAnalyse;
    return o.Begruessung;
}

void OptionenSpeichern(bool Begruessung)
{
    const TSelkanGlobals &g = SelkanGlobals();
    GrafikFarbenSpeichern(g.AktGrafikFarben, SknPrefs());
    GrafikOptionenSpeichern(g.AktGrafikOptionen, SknPrefs());
    TSelkanOptionen o;
    o.Begruessung = Begruessung;
    o.Fehlerkrit = g.GlobalFehlerkrit;
    o.Margins = g.PrintMargins;
    o.PolAnalyse = g.PolAnalyseEnabled;
    o.AutoAnalyse = g.AutoAnalyseEnabled;
    OptionenSchreiben(SknPrefs(), o);
}

QString SelkanPrintFileName()
{
    const std::string dir = PrivateTempDir();
    if (dir.empty()) return {};
    QString d = QString::fromStdString(dir);
    if (!d.endsWith('/')) d += '/';
    return d + QStringLiteral("$$PRINT.TXT");
}
