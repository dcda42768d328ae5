#include "vortan/fmIsoGrafForm.h"

#include "vortan/VortanProject.h"

// Placeholder until the plots exist: the window holds no grid and computes nothing.
TIsoGrafForm::TIsoGrafForm(TVortanProjectWindow &Project, int, QWidget *Parent)
    : QWidget(Parent), FProject(Project), FProjectNumber(Project.NextGraphicNumber())
{
    setWindowTitle(QStringLiteral("ZF-Grafik"));
}

TIsoGrafForm::~TIsoGrafForm() = default;

void TIsoGrafForm::SetFxMethod(bool, TFxMethod) {}
void TIsoGrafForm::SetStartVector(const double *) {}
void TIsoGrafForm::SetOptVector(const double *, bool) {}
void TIsoGrafForm::SetHistory(const TIterVerlauf *) {}
void TIsoGrafForm::SetBounds(const double *, const double *, bool) {}
void TIsoGrafForm::UpdateBracket(int) {}
void TIsoGrafForm::ShowSearchBox(const TOptMessage &) {}
void TIsoGrafForm::ShowVectorPair(const TOptMessage &) {}
void TIsoGrafForm::StartCalcIfIdle() {}
void TIsoGrafForm::StopCalc() {}
bool TIsoGrafForm::CalcRunning() const { return false; }
