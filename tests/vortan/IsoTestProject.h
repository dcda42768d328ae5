/*
 * Wraps an engine project, built from an objective formula and one bound pair per variable, as a
 * project window for graphic-window tests. The constructor sets the dimension and bounds, sets
 * every H and G formula to "0" and compiles. NewGraphicWindow creates a TIsoGrafForm and hands it
 * bounds, objective, X0, X* and history inside one batch. SetStartVector updates the engine data
 * first and then the window, if there is one.
 */
#pragma once
// A small project window around an engine project with a formula problem, handing its vectors to
// graphic windows as a project window does.
#include "vortan/VortanProject.h"
#include "vortan/engine/VortanProject.h"
#include "shared/SknPreferences.h"
#include "vortan/fmIsoGrafForm.h"

#include <QPointer>

#include <string>
#include <vector>

class TIsoTestProject : public TVortanProjectWindow
{
public:
    struct TBound {
        double Lo, Hi;
    };
    // The dimension N is the number of bounds, and only the first N entries of XMin and XMax are
    // written.
    TIsoTestProject(const std::string &F, std::vector<TBound> Bounds)
    {
        TVortanData &D = FEngine.Data();
        D.N = int(Bounds.size());
        D.Formulas.F = F;
        for (auto &h : D.Formulas.H)
            h = "0";
        for (auto &g : D.Formulas.G)
            g = "0";
        for (size_t i = 0; i < Bounds.size(); ++i) {
            D.XMin[i] = Bounds[i].Lo;
            D.XMax[i] = Bounds[i].Hi;
        }
        D.FormulasValid = true;
        FEngine.CompileFormulas();
    }
    ~TIsoTestProject() override
    {
        // QPointer turns null once the form is destroyed elsewhere, so this delete then does
        // nothing.
        delete Window;
    }

    static TIsoTestProject *Himmelblau()
    {
        // Two variables, each within -6 to 6; the caller owns the returned object.
        return new TIsoTestProject("(x1^2+x2-11)^2+(x2^2+x1-7)^2", {{-6, 6}, {-6, 6}});
    }

    QString ProjectName() const override { return QStringLiteral("Himmelblau.vtw"); }
    QString FileName() const override { return {}; }
    QList<QWidget *> ChildWindows() const override { return {}; }
    void ShowX0View() override {}
    void ShowXOptView() override {}
    void NewGraphicWindow() override
    {
        Window = new TIsoGrafForm(*this, SknPrefs());
        Window->resize(760, 520);
        Window->BatchBegin();
        HandOver(true);
        Window->BatchEnd();
    }
    // Compiled is reported here and also passed to SetFxMethod, so one flag drives both.
    int StateBits() const override { return Compiled ? 1 : 0; }
    TVortanProject *Project() override { return &FEngine; }
    int Dimension() const override { return FEngine.Data().N; }
    void SetStartVector(const double *X) override
    {
        ++StartVectorCalls;
        TVortanData &D = FEngine.Data();
        // X must hold at least N values; the start and the optimum vector both take them.
        for (int i = 0; i < D.N; ++i)
            D.X0[size_t(i)] = D.XStar[size_t(i)] = X[i];
        // Without a window only the engine data changes; StartVectorCalls counts every call either
        // way.
        if (Window) {
            Window->BatchBegin();
            Window->SetStartVector(D.X0.data());
            Window->SetOptVector(D.XStar.data(), true);
            Window->BatchEnd();
        }
    }

    // Bounds with range derivation, objective, X0, X* and history, as one batch's content.
    void HandOver(bool DeriveRanges)
    {
        TVortanData &D = FEngine.Data();
        Window->SetBounds(D.XMin.data(), D.XMax.data(), DeriveRanges);
        Window->SetFxMethod(Compiled, FEngine.FxMethod());
        Window->SetStartVector(D.X0.data());
        Window->SetOptVector(D.XStar.data(), true);
        Window->SetHistory(D.History.get());
    }

    TVortanProject FEngine;
    bool Compiled = true;
    int StartVectorCalls = 0;
    QPointer<TIsoGrafForm> Window;
};
