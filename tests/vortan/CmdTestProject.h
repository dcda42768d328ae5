/*
 * Stands in for a project window in the main form's command tests. TCmdTestProject builds a
 * two-variable formula problem, x1*x1+x2*x2 over -2 ... 2 in each coordinate, and compiles it in
 * its constructor. It reports state bits and counters that tests set directly, and it appends the
 * name of each command it receives to Calls. Save clears bit 4, and RunOptimisation sets bit 2 and
 * fixed counters, so a test can watch the frame react to changed state. TCmdTestFactory hands
 * these windows out: formula projects carry bit 1, and extern ones carry bits 1 and 8, so they
 * report an extern document.
 */
#pragma once
// A project window for the frame's command tests: chosen state bits and counters, a small
// formula problem behind it, and a record of the commands it received.
#include "vortan/VortanProject.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/engine/VortanProject.h"

#include <QFileInfo>
#include <QStringList>

#include <stdexcept>

class TCmdTestProject : public TVortanProjectWindow
{
public:
    TCmdTestProject(TVortanMainForm &Main, const QString &FileName, int Bits) : Bits(Bits), FFileName(FileName)
    {
        // Without a file name, the window takes the main form's next project number; with one, it
        // takes only the file's name part. Either way a window number is drawn from the main form.
        FName = FileName.isEmpty() ? QStringLiteral("Projekt %1").arg(Main.NextProjectNumber())
                                   : QFileInfo(FileName).fileName();
        Main.NextWindowNumber();
        new TChildFormList(this, this, [this] { return FName; }, 1);
        setWindowTitle(FName);
        setMinimumSize(240, 120);
        TVortanData &D = FProject.Data();
        VortanDataInit(D);
        D.N = 2;
        D.Formulas.F = "x1*x1+x2*x2";
        // Every G and H formula is set to the constant "0".
        for (auto &G : D.Formulas.G)
            G = "0";
        for (auto &H : D.Formulas.H)
            H = "0";
        for (int i = 0; i < 2; ++i) {
            D.XMin[i] = -2;
            D.XMax[i] = 2;
            D.X0[i] = 1;
            D.XStar[i] = 0.5;
        }
        // The formulas are marked valid before they are compiled.
        D.FormulasValid = true;
        FProject.CompileFormulas();
    }

    QString ProjectName() const override { return FName; }
    QString FileName() const override { return FFileName; }
    QList<QWidget *> ChildWindows() const override { return {}; }
    void ShowX0View() override { Calls << QStringLiteral("ShowX0View"); }
    void ShowXOptView() override { Calls << QStringLiteral("ShowXOptView"); }
    void NewGraphicWindow() override { Calls << QStringLiteral("NewGraphicWindow"); }
    int StateBits() const override { return Bits; }
    bool CloseQuery() override
    {
        Calls << QStringLiteral("CloseQuery");
        return AllowClose;
    }
    // Only bit 8 makes the window report an extern document.
    QString ExternDocument() const override { return (Bits & 8) ? QStringLiteral("/Documents/1") : QString(); }
    TVortanProject *Project() override { return &FProject; }
    int Dimension() const override { return FProject.Data().N; }
    int BestCount() const override { return Best; }
    int CallCount() const override { return FCalls; }
    bool Save() override
    {
        Calls << QStringLiteral("Save");
        // An unsaved project gets a fixed path, bit 4 is cleared, and the call always succeeds.
        if (FFileName.isEmpty())
            FFileName = QStringLiteral("/tmp/gespeichert.vtw");
        Bits &= ~4;
        return true;
    }
    // SaveAs logs "Save", because it simply calls Save.
    bool SaveAs() override { return Save(); }
    void EditProblem() override { Calls << QStringLiteral("EditProblem"); }
    void EditStartVector() override { Calls << QStringLiteral("EditStartVector"); }
    void SetDimension(int N) override { Calls << QStringLiteral("SetDimension %1").arg(N); }
    bool Maximizing() const override { return FMax; }
    void SetMaximizing(bool On) override
    {
        Calls << QStringLiteral("SetMaximizing %1").arg(On);
        FMax = On;
        // A direction change resets both counters to zero.
        Best = FCalls = 0;
    }
    void RunOptimisation() override
    {
        Calls << QStringLiteral("Run");
        // With ThrowInRun set, the call throws before any bit or counter changes.
        if (ThrowInRun)
            throw std::runtime_error("Der Lauf ist gescheitert: kein Speicher.");
        // A run sets bit 2 and reports 3 for BestCount and 42 for CallCount.
        Bits |= 2;
        Best = 3;
        FCalls = 42;
    }
    void UndoRun() override { Calls << QStringLiteral("UndoRun"); }
    void Benchmark() override { Calls << QStringLiteral("Benchmark"); }

    // These fields are public so that tests can read and set them directly.
    mutable QStringList Calls;
    int Bits = 0;
    int Best = 0;
    int FCalls = 0;
    bool AllowClose = true;
    bool ThrowInRun = false;

private:
    QString FFileName, FName;
    bool FMax = false;
    TVortanProject FProject;
};

// Creates test projects for "&Neu" and "Ö&ffnen..." (compiled formula projects).
class TCmdTestFactory : public IVortanProjectFactory
{
public:
    TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &Main, const QString &FileName) override
    {
        // With Cancel set, no window is created and a null pointer is returned.
        if (Cancel)
            return nullptr;
        // Last follows the newest formula window only and becomes null once that window is
        // deleted; extern windows are not recorded.
        Last = new TCmdTestProject(Main, FileName, 1);
        return Last;
    }
    TVortanProjectWindow *CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &) override
    {
        return new TCmdTestProject(Main, QString(), 1 | 8);
    }
    bool Cancel = false;
    QPointer<TCmdTestProject> Last;
};
