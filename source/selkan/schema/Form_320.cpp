/*
 * Shows the transmission quantities of one output group as a modal diagram over the drive
 * variable. The constructor picks the group, decides from its type whether the units are distances
 * or angles, fills the quantity box and calls SetGroesse(0). SetGroesse stores the mode, adapts
 * mouse zoom, graph and printing, and redraws. DatenLaden builds the curves from the group's
 * result tables, which count from 1. MausBewegt writes the cursor values to the two status panels,
 * and the mode also feeds the print subject and the Y axis name.
 */
#include "selkan/schema/Form_320.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/schema/OTGearElements.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace {

// Finds the smallest and largest of the first N values; for an N of 0 both are 0.
void Spanne(const std::array<double, MaxStellungen> &Y, int N, double &Min, double &Max)
{
    Min = N > 0 ? Y[0] : 0;
    Max = Min;
    for (int i = 1; i < N; ++i) {
        Min = std::min(Min, Y[static_cast<size_t>(i)]);
        Max = std::max(Max, Y[static_cast<size_t>(i)]);
    }
}

} // namespace

TUeGrDiagramForm::TUeGrDiagramForm(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs)
    : TKinDiagrammForm(Owner, Doc, Prefs)
{
    // An active group number out of range is pulled into 1..MaxDGB, so the result table index
    // stays valid.
    FDGB = std::clamp(Doc.Struktur.AktDGB, 1, MaxDGB);
    const int typ = Doc.Struktur.DGBTyp[FDGB];
    // Group types 2, 4 and 8 count as slider output: the entries and units switch to distances.
    FLinear = typ == 2 || typ == 4 || typ == 8;
    setWindowTitle(QStringLiteral("Übertragungsgrößen (Abtrieb am ") + QString::number(FDGB) + QStringLiteral(". DGB)"));
    setMinimumSize(418, 250);
    FGroesseBox = new QComboBox(this);
    if (FLinear)
        FGroesseBox->addItems({QStringLiteral("Weg"), QStringLiteral("Geschwindigkeit"), QStringLiteral("Beschleunigung")});
    else
        FGroesseBox->addItems({QStringLiteral("Winkel"), QStringLiteral("Winkelgeschwindigkeit"),
                               QStringLiteral("Winkelbeschleunigung")});
    FGroesseBox->addItem(QStringLiteral("alle Übertragungsgrößen"));
    ToolBarFuellen({FGroesseBox});
    StatusPanelAnlegen();
    FAxis->SetShowAxis(true);
    FAxis->SetActive(false);
    // activated fires only on a user choice, not on the setCurrentIndex call in SetGroesse.
    connect(FGroesseBox, qOverload<int>(&QComboBox::activated), this, [this](int i) { SetGroesse(i); });
    connect(FAchsenkreuz, &QAction::triggered, this, [this] { AchsenkreuzUmschalten(!FAchsenkreuzAn); });
    SetGroesse(0);
}

void TUeGrDiagramForm::SetGroesse(int Index)
{
    // Indexes outside the four entries are ignored.
    if (Index < 0 || Index > 3) return;
    FGroesseBox->setCurrentIndex(Index);
    // Example: entry 1 on a slider output gives 17, which GroesseName reads as velocity in mm/s.
    FModus = Index + (FLinear ? 16 : 0);
    const bool alle = Alle();
    PaintBox()->SetMouseZoom(!alle);
    FGraph->SetShowOnlyYZero(alle);
    FDrucken->setEnabled(!alle);
    ShowDiagram();
    // The far negative pair counts as outside the plot, so the panels show names and units with no
    // value.
    MausBewegt(-1e300, -1e300);
}

void TUeGrDiagramForm::GroesseName(std::string &Name, std::string &Einheit) const
{
    switch (FModus) {
    case 0: Name = "Winkel"; Einheit = "Grad"; break;
    case 1: Name = "Winkelgeschwindigkeit"; Einheit = "rad/s"; break;
    case 2: Name = "Winkelbeschleunigung"; Einheit = "rad/s²"; break;
    case 16: Name = "Weg"; Einheit = "mm"; break;
    case 17: Name = "Geschwindigkeit"; Einheit = "mm/s"; break;
    case 18: Name = "Beschleunigung"; Einheit = "mm/s²"; break;
    default: Name.clear(); Einheit.clear(); break;
    }
}

void TUeGrDiagramForm::DatenLaden()
{
    FVar = AntriebsVariable(FDoc, true);
    FX = FVar.X;
    FN = std::clamp(FDoc.Steuerung.Stellungen, 0, MaxStellungen);
    static const QRgb farbe[3] = {ColorFromBGR(0xFF0000), ColorFromBGR(0x0000FF), ColorFromBGR(0x008000)};
    const TDGBErgebnis *g = FDoc.Analyse.DGB[FDGB].get();
    std::array<std::array<double, MaxStellungen>, 3> w{};
    if (g)
        for (int i = 1; i <= FN; ++i) {
            // Result tables count positions from 1, the curve arrays from 0. Without group results
            // the curves stay all zero.
            w[0][static_cast<size_t>(i - 1)] = g->Lage[i];
            w[1][static_cast<size_t>(i - 1)] = g->Geschw[i];
            w[2][static_cast<size_t>(i - 1)] = g->Beschl[i];
        }
    if (!Alle()) {
        const int q = FModus % 16;
        FKurven = 1;
        FY[0] = w[static_cast<size_t>(q)];
        FFarbe[0] = farbe[q];
        return;
    }
    // All three on the scale of the position: the position centred on 0, velocity and
    // acceleration stretched to its range. A curve (or a position) without range stays as it is.
    FKurven = 3;
    double lo, hi;
    Spanne(w[0], FN, lo, hi);
    const double mitte = (lo + hi) / 2, bereich = hi - lo;
    for (int i = 0; i < FN; ++i) w[0][static_cast<size_t>(i)] -= mitte;
    for (size_t k = 1; k <= 2; ++k) {
        double a, b;
        Spanne(w[k], FN, a, b);
        if (b - a > 1e-6 && bereich > 1e-6) {
            // Example: a position range of 10..50 gives centre 30 and range 40, so the position
            // becomes -20..20. A velocity of -2..2 is then multiplied by 40/4 = 10.
            const double f = bereich / (b - a);
            for (int i = 0; i < FN; ++i) w[k][static_cast<size_t>(i)] *= f;
        }
    }
    for (size_t k = 0; k < 3; ++k) {
        FY[k] = w[k];
        FFarbe[k] = farbe[k];
    }
}

std::string TUeGrDiagramForm::DruckBetreff() const
{
    std::string n, e;
    GroesseName(n, e);
    return n;
}

std::string TUeGrDiagramForm::AchsenNameY() const
{
    std::string n, e;
    GroesseName(n, e);
    return n + " (" + e + ")";
}

void TUeGrDiagramForm::MausBewegt(double X, double Y)
{
    // Values above -1e299 count as inside the plot; each value shows only while its ruler is
    // enabled.
    const bool innen = X > -1e299;
    const std::string xw = innen && FGraph->RulerXEnabled() ? DiagrammZahl(X) : std::string();
    FPanel[0]->setText(QString::fromStdString(FVar.Name + ": " + xw + " " + FVar.Einheit));
    std::string n, e;
    GroesseName(n, e);
    // In the all-quantities mode GroesseName gives no name, so the second panel stays empty.
    if (n.empty()) {
        FPanel[1]->clear();
        return;
    }
    const std::string yw = innen && FGraph->RulerYEnabled() ? DiagrammZahl(Y) : std::string();
    FPanel[1]->setText(QString::fromStdString(n + ": " + yw + " " + e));
}

bool ShowUeGrDiagram(QWidget *DocWindow, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs)
{
    if (!DiagrammDatenGueltig(Doc)) return false;
    TUeGrDiagramForm f(DocWindow, Doc, Prefs);
    f.exec();
    return true;
}
