/*
 * Builds the "Vortan" worksheet from a project record, row by row, with a running row counter Z.
 * Each section has its caption in column 1, its labels in column 2 and its values in columns 3 and
 * 4, with one empty row between sections. Without Data the sheet holds only its name.
 */
#include "vortan/engine/VortanExcelLayout.h"

#include "vortan/engine/VortanData.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Label(const char *Prefix, int I) { return Prefix + std::to_string(I); }

// A sheet holds no infinity or NaN as a number: such a value stays visible as text.
void Wert(TExcelBlatt &B, int Z, int S, double V)
{
    // NaN becomes the text "nan". Positive infinity becomes "inf" and negative infinity "-inf".
    if (std::isfinite(V))
        B.Zahl(Z, S, V);
    else
        B.Text(Z, S, std::isnan(V) ? "nan" : (V > 0 ? "inf" : "-inf"));
}

} // namespace

TExcelBlatt VortanBlattFuellen(const TVortanExportDaten &D)
{
    TExcelBlatt B;
    B.Name = "Vortan";
    if (!D.Data)
        return B;
    const TVortanData &V = *D.Data;
    // N is clamped to 0…VortanMaxN, so a bad N can never index past the vector arrays.
    const int N = std::max(0, std::min<int>(V.N, VortanMaxN));
    int Z = 1;
    B.Text(Z++, 1, "Optimierungsprojekt");
    if (!D.FileName.empty()) {
        B.Text(Z, 2, "Dateiname");
        B.Text(Z++, 3, D.FileName);
    } else {
        B.Text(Z, 2, "Projektname");
        B.Text(Z++, 3, D.ProjectName);
    }
    B.Text(Z, 2, "Optimierungstyp");
    B.Text(Z++, 3, V.Minimize ? "Minimierung" : "Maximierung");
    B.Text(Z, 2, "Dimensionen");
    B.Ganzzahl(Z++, 3, N);
    ++Z;
    B.Text(Z++, 1, "Zielfunktion");
    B.Text(Z, 2, "F(X)");
    B.Text(Z++, 3, V.Formulas.F);
    ++Z;
    B.Text(Z++, 1, "Hilfsfunktionen");
    // A plain substring test: "h1" also matches inside "h10".
    for (int i = 1; i <= int(V.Formulas.H.size()); ++i)
        if (V.Formulas.F.find(Label("h", i)) != std::string::npos) {
            B.Text(Z, 2, Label("h", i));
            B.Text(Z++, 3, V.Formulas.H[i - 1]);
        }
    ++Z;
    B.Text(Z++, 1, "Restriktionsfunktionen");
    for (int j = 1; j <= int(V.Formulas.G.size()); ++j)
        if (V.Formulas.G[j - 1] != "0") {
            B.Text(Z, 2, Label("r", j));
            B.Text(Z++, 3, V.Formulas.G[j - 1]);
        }
    ++Z;
    B.Text(Z++, 1, "Schranken");
    B.Text(Z, 2, "Variable");
    B.Text(Z, 3, "Untere");
    B.Text(Z++, 4, "Obere");
    for (int i = 1; i <= N; ++i) {
        B.Text(Z, 2, Label("x", i));
        Wert(B, Z, 3, V.XMin[i - 1]);
        Wert(B, Z++, 4, V.XMax[i - 1]);
    }
    ++Z;
    B.Text(Z++, 1, "Startvektor");
    B.Text(Z, 2, "F[X0]");
    Wert(B, Z++, 3, D.FX0);
    for (int i = 1; i <= N; ++i) {
        B.Text(Z, 2, Label("x", i));
        Wert(B, Z++, 3, V.X0[i - 1]);
    }
    ++Z;
    B.Text(Z++, 1, "Optimierter Vektor");
    B.Text(Z, 2, "F[X*]");
    Wert(B, Z++, 3, D.FXStar);
    for (int i = 1; i <= N; ++i) {
        B.Text(Z, 2, Label("x", i));
        Wert(B, Z++, 3, V.XStar[i - 1]);
    }
    return B;
}
