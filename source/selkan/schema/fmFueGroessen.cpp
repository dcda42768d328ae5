/*
 * Plots the velocity or acceleration of one chosen guide point against the drive variable over the
 * computed positions. The constructor fills one combo box with the two quantities and another with
 * the point list, picks a starting point and wires both boxes to SetGroesse and SetPunktCode. Each
 * of these clears the status panels and redraws through ShowDiagram. DatenLaden copies the
 * selected table into the single curve, and the text methods build axis titles, the print subject
 * and the mouse readout from FGroesse and FPunktCode.
 */
#include "selkan/schema/fmFueGroessen.h"

#include "selkan/engine/GetriebeDaten.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

TFueGroessenDiagramForm::TFueGroessenDiagramForm(QWidget *Owner, TGetriebeDaten &Doc,
                                                 const TCustomXMLPreferences &Prefs)
    : TKinDiagrammForm(Owner, Doc, Prefs)
{
    setWindowTitle(QStringLiteral("Führungsgrößen"));
    FGroesseBox = new QComboBox(this);
    FGroesseBox->addItems({QStringLiteral("Geschwindigkeit"), QStringLiteral("Beschleunigung")});
    FPunktBox = new QComboBox(this);
    FPunkte = FuePunktListe(Doc);
    for (const auto &p : FPunkte) FPunktBox->addItem(QString::fromStdString(p.second));
    ToolBarFuellen({FGroesseBox, FPunktBox});
    StatusPanelAnlegen();
    // The default code is 16 times the active group, clamped to 1..max(1, group count), plus 1,
    // e.g. group 3 gives 49; if no list entry has that code, the first entry is used, and with an
    // empty list SetPunktCode later finds nothing and draws nothing.
    const int d = std::clamp(Doc.Struktur.AktDGB, 1, std::max(1, Doc.Struktur.DGBAnzahl));
    FPunktCode = d * 16 + 1;
    if (!FPunkte.empty() && std::none_of(FPunkte.begin(), FPunkte.end(), [&](auto &p) { return p.first == FPunktCode; }))
        FPunktCode = FPunkte.front().first;
    SetPunktCode(FPunktCode);
    PaintBox()->SetMouseZoom(true);
    FGraph->SetShowOnlyYZero(false);
    FAxis->SetShowAxis(true);
    FAxis->SetActive(false);
    connect(FGroesseBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { SetGroesse(i); });
    connect(FPunktBox, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // The index is checked before use, so a stray signal cannot read past the list.
        if (i >= 0 && i < int(FPunkte.size())) SetPunktCode(FPunkte[static_cast<size_t>(i)].first);
    });
    connect(FAchsenkreuz, &QAction::triggered, this, [this] { AchsenkreuzUmschalten(!FAchsenkreuzAn); });
}

void TFueGroessenDiagramForm::SetGroesse(int G)
{
    // Only 0 (velocity) and 1 (acceleration) exist; any other value leaves the form unchanged.
    if (G < 0 || G > 1) return;
    FGroesse = G;
    FGroesseBox->setCurrentIndex(G);
    for (QLabel *p : FPanel) p->clear();
    ShowDiagram();
}

void TFueGroessenDiagramForm::SetPunktCode(int Code)
{
    // Codes missing from the list are ignored without a redraw.
    for (size_t i = 0; i < FPunkte.size(); ++i)
        if (FPunkte[i].first == Code) {
            FPunktCode = Code;
            FPunktBox->setCurrentIndex(int(i));
            for (QLabel *p : FPanel) p->clear();
            ShowDiagram();
            return;
        }
}

std::string TFueGroessenDiagramForm::GroesseText() const
{
    return FGroesse == 0 ? "Geschwindigkeit" : "Beschleunigung";
}

std::string TFueGroessenDiagramForm::Einheit() const
{
    return FGroesse == 0 ? "mm/s" : "mm/s²";
}

std::string TFueGroessenDiagramForm::PunktName() const
{
    for (const auto &p : FPunkte)
        if (p.first == FPunktCode) return p.second;
    return {};
}

void TFueGroessenDiagramForm::DatenLaden()
{
    FVar = AntriebsVariable(FDoc, false);
    FX = FVar.X;
    // The tables are read from index 1 while FY starts at 0, and FN is clamped to MaxStellungen to
    // bound the loop; without a table every value is 0.
    FN = std::clamp(FDoc.Steuerung.Stellungen, 0, MaxStellungen);
    FKurven = 1;
    FFarbe[0] = FGroesse == 0 ? qRgb(255, 0, 0) : qRgb(0, 128, 0);
    const TPunktTabelle *t = FuePunktTabelle(FDoc, FPunktCode);
    for (int i = 1; i <= FN; ++i) FY[0][static_cast<size_t>(i - 1)] = t ? (FGroesse == 0 ? t->v[i] : t->a[i]) : 0.0;
}

std::string TFueGroessenDiagramForm::DruckBetreff() const
{
    return GroesseText() + "  " + PunktName();
}

std::string TFueGroessenDiagramForm::AchsenNameX() const
{
    return FVar.Name + " (" + FVar.Einheit + ")";
}

std::string TFueGroessenDiagramForm::AchsenNameY() const
{
    return GroesseText() + "  " + PunktName() + " (" + Einheit() + ")";
}

void TFueGroessenDiagramForm::MausBewegt(double X, double Y)
{
    FPanel[0]->setText(QString::fromStdString(FVar.Name + " " + DiagrammZahl(X) + " " + FVar.Einheit));
    FPanel[1]->setText(QString::fromStdString(GroesseText() + " " + DiagrammZahl(Y) + " " + Einheit()));
}
