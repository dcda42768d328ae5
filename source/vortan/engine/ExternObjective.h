#pragma once
// The objective of an extern project as the workbench sees it: a document of another program that
// gives the variables, their bounds and current values, and measures F(X) itself. The workbench's
// engine knows only this; the program that reads such documents supplies the implementation.
#include "vortan/engine/FxResult.h"

#include <memory>
#include <string>

class IExternObjective {
public:
    virtual ~IExternObjective() = default;
    // An objective of its own over a copy of the document, for evaluations on another thread.
    virtual std::unique_ptr<IExternObjective> Kopie() const = 0;

    // Number of variables; the arrays below hold N values.
    virtual int N() const = 0;
    virtual const double *XMin() const = 0;
    virtual const double *XMax() const = 0;
    // The document's current values.
    virtual const double *Current() const = 0;
    virtual const std::string &Name(int i) const = 0; // 0 ... N-1
    virtual const std::string &FileName() const = 0;

    // F(X); Result.RawValue is the smallest transmission angle of the evaluated document.
    virtual void Evaluate(const double *X, TFxResult &Result) = 0;
    virtual void SetVector(const double *X) = 0;
    virtual void SetLowerBounds(const double *Lower) = 0;
    virtual void SetUpperBounds(const double *Upper) = 0;
    // Writes the document over its file; false when that failed (the old file then stays).
    virtual bool SaveToFile() = 0;

    // The smallest transmission angle required, and whether missing it counts as a restriction.
    virtual double GetMueMinSoll() const = 0;
    virtual bool GetMueMinSollRestriktEnabled() const = 0;
};
