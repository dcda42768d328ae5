#pragma once
// A linkage document of the main program as the objective of an extern project: the document's
// synthesis task gives the variables and their bounds, F(X) writes X into the document, analyses
// it over all positions and measures the error between actual and prescribed values.
#include "vortan/engine/FxResult.h"
#include "selkan/engine/OptiAufgabe.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct TGetriebeDaten;

// Error criteria.
inline constexpr uint8_t FehlerNachGauss = 0;          // sum of squares
inline constexpr uint8_t FehlerNachTschebyscheff = 1;  // largest deviation

// |b - a| with b - a brought into -180 ... 180 by steps of 360 (degrees).
double WinkelAbstand(double a, double b);

// Writes x into the document through the bound variable V. A drive-table variable of position k
// moves the positions of its block with it (k = 0: the whole table); one whose position lies
// beyond the document's positions writes nothing.
void OptVarWertSetzen(const TOptVariable &V, double x, TGetriebeDaten &D);
// X[0 ... N-1] through the bound variables 1 ... N of the document's task.
void OptVarWerteSetzen(TGetriebeDaten &D, const double *X, int N);

// The error of the actual values I against the catalogue K: sets I.FehlerBerechnet and I.Fehler
// when the actual values are valid. MueMinSoll in degrees, 0 for none. Ergebnis is the result
// block the values came from (IstWerteErgebnis), which gives the guided point's speed.
void FehlerkriteriumBerechnen(TIstWerte &I, const TForderungskatalog &K, int Kriterium, double MueMinSoll,
                              const TDGBErgebnis *Ergebnis = nullptr);

// Result of loading the document.
enum class TExternLaden {
    Ok,
    DateiFehler,    // the file cannot be read
    InhaltFehler    // the content is no readable document: the task stays empty (N = 0)
};

class TExternSelkanOptimisationProject {
public:
    TExternSelkanOptimisationProject();
    ~TExternSelkanOptimisationProject();
    TExternSelkanOptimisationProject(const TExternSelkanOptimisationProject &) = delete;
    TExternSelkanOptimisationProject &operator=(const TExternSelkanOptimisationProject &) = delete;

    // A project of its own over a copy of the document, for evaluations on another thread.
    std::unique_ptr<TExternSelkanOptimisationProject> Kopie() const;

    // Reads the document and takes its task's variables, bounds, current values and names;
    // Criterion := Gauss. Anything but Ok leaves N = 0, which the project window refuses.
    TExternLaden LoadFromFile(const std::string &FileName);
    // Writes the document over the loaded file; false when nothing was loaded or the save failed
    // (the old file then stays).
    bool SaveToFile();

    // F(X): X into the document, analysis, error. Valid only when the analysis succeeded and the
    // error could be computed. The document keeps X until the next evaluation or SetVector.
    void Evaluate(const double *X, TFxResult &Result);
    void SetVector(const double *X);
    void SetLowerBounds(const double *Lower);
    void SetUpperBounds(const double *Upper);

    double GetMueMinSoll() const;
    bool GetMueMinSollRestriktEnabled() const;
    void SetMueMinSollRestriktEnabled(bool Enabled);

    const std::string &FileName() const { return FFileName; }
    bool Loaded() const { return FLoaded; }
    int N() const { return FN; }
    const double *XMin() const { return FXMin.data(); }
    const double *XMax() const { return FXMax.data(); }
    const double *X0() const { return FX0.data(); }
    const double *Current() const { return FCurrent.data(); }
    const std::string &Name(int i) const { return FNames[i]; } // 0 ... N-1
    TGetriebeDaten *Dokument() { return FDokument.get(); }

    uint8_t Criterion = FehlerNachGauss;

private:
    void Release();
    void Write(const double *X);
    // The bounds into the document's task.
    void WriteBounds();

    std::string FFileName;
    bool FLoaded = false;
    bool FReadOk = false;
    std::unique_ptr<TGetriebeDaten> FDokument;
    int FN = 0;
    std::array<double, MaxOptVariablen> FXMin{}, FXMax{}, FX0{}, FCurrent{};
    std::array<std::string, MaxOptVariablen> FNames;
};
