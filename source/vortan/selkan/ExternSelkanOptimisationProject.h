#pragma once
// A linkage document of the main program as the objective of an extern project of the workbench: the document's
// synthesis task gives the variables and their bounds, F(X) writes X into the document, analyses
// it over all positions and measures the error between actual and prescribed values.
#include "selkan/engine/OptiFehler.h"
#include "vortan/engine/ExternObjective.h"
#include "vortan/engine/VortanProject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct TGetriebeDaten;

// Result of loading the document.
enum class TExternLaden {
    Ok,
    DateiFehler,    // the file cannot be read
    InhaltFehler    // the content is no readable document: the task stays empty (N = 0)
};

class TExternSelkanOptimisationProject final : public IExternObjective {
public:
    TExternSelkanOptimisationProject();
    ~TExternSelkanOptimisationProject() override;
    TExternSelkanOptimisationProject(const TExternSelkanOptimisationProject &) = delete;
    TExternSelkanOptimisationProject &operator=(const TExternSelkanOptimisationProject &) = delete;

    std::unique_ptr<IExternObjective> Kopie() const override;

    // Reads the document and takes its task's variables, bounds, current values and names;
    // Criterion := Gauss. Anything but Ok leaves N = 0, which the project window refuses.
    TExternLaden LoadFromFile(const std::string &FileName);
    // Writes the document over the loaded file; false when nothing was loaded or the save failed
    // (the old file then stays).
    bool SaveToFile() override;

    // F(X): X into the document, analysis, error. Valid only when the analysis succeeded and the
    // error could be computed. The document keeps X until the next evaluation or SetVector.
    void Evaluate(const double *X, TFxResult &Result) override;
    void SetVector(const double *X) override;
    void SetLowerBounds(const double *Lower) override;
    void SetUpperBounds(const double *Upper) override;

    double GetMueMinSoll() const override;
    bool GetMueMinSollRestriktEnabled() const override;
    void SetMueMinSollRestriktEnabled(bool Enabled);

    const std::string &FileName() const override { return FFileName; }
    bool Loaded() const { return FLoaded; }
    int N() const override { return FN; }
    const double *XMin() const override { return FXMin.data(); }
    const double *XMax() const override { return FXMax.data(); }
    const double *X0() const { return FX0.data(); }
    const double *Current() const override { return FCurrent.data(); }
    const std::string &Name(int i) const override { return FNames[i]; } // 0 ... N-1
    TGetriebeDaten *Dokument() { return FDokument.get(); }

    TFehlerkrit Criterion = FKR_Gauss;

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

// Reads the linkage document FileName and makes it the objective of the extern project P with the
// criterion and the minimum-angle restriction; LoadFailed when the document does not read.
TExternLoadResult ExternSelkanLaden(TVortanProject &P, const std::string &FileName, TFehlerkrit Criterion,
                                    bool MueMinRestriktion);
