/*
 * Supplies the data helpers of the kinematic diagram windows and the window frame they share. The
 * free functions read an analysed document: the drive variable for the x axis, the list of
 * guidance points with their codes, and the point table behind a code. The window builds a tool
 * bar, a graph box, a cross-hair and mouse handlers. ShowDiagram has the derived window fill its
 * arrays through DatenLaden, then rebuilds the curve collection from them and fits the zoom. A
 * line-type change rebuilds the collection from the same arrays, and printing asks the derived
 * window for the subject and axis names.
 */
#include "selkan/schema/KinDiagramm.h"

#include "shared/graphics/Form_401.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/schema/OTGearElements.h"
#include "shared/XMLPrefs.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

std::string DiagrammZahl(double V)
{
    char buf[64];
    // Fixed notation with two decimals gives "." whatever the locale. A small negative value such
    // as -0.004 comes out as "-0.00" and is turned into "0.00" on the next line.
    const auto r = std::to_chars(buf, buf + sizeof buf, V, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    if (s == "-0.00") s = "0.00";
    return s;
}

TAntriebsVariable AntriebsVariable(const TGetriebeDaten &Doc, bool Zeit)
{
    TAntriebsVariable v;
    // The count is clamped to 0..MaxStellungen, so the loops never write past X. Entries beyond n
    // stay 0.
    const int n = std::clamp(Doc.Steuerung.Stellungen, 0, MaxStellungen);
    // Example for the time axis: with Intervall 0.01, position 3 gets (3 - 1) * 0.01 = 0.02 s.
    // Positions are 1-based but are stored from index 0.
    if (Zeit && Doc.Steuerung.Modus == 4) {
        v.Name = "Zeit";
        v.Einheit = "s";
        for (int i = 1; i <= n; ++i) v.X[static_cast<size_t>(i - 1)] = (i - 1) * Doc.Steuerung.Intervall;
        return v;
    }
    const int typ = Doc.Struktur.Antrieb;
    const bool weg = typ == 2 || typ == 4 || typ == 5;
    v.Name = weg ? "Antriebsweg" : "Antriebswinkel";
    v.Einheit = weg ? "mm" : "Grad";
    // Without a result for drive 1, the name and unit are still set and X stays all zeros.
    if (const TAntriebErgebnis *a = Doc.Analyse.Antrieb[1].get())
        for (int i = 1; i <= n; ++i) v.X[static_cast<size_t>(i - 1)] = a->Lage[i];
    return v;
}

std::vector<std::pair<int, std::string>> FuePunktListe(const TGetriebeDaten &Doc)
{
    std::vector<std::pair<int, std::string>> r;
    const TGetriebeStruktur &s = Doc.Struktur;
    if (s.Antrieb == 1 || s.Antrieb == 2 || s.Antrieb == 5 || s.Antrieb == 6) r.emplace_back(1, "A(2)");
    if (s.PunktH || s.Antrieb == 5) r.emplace_back(2, "H(2)");
    if (s.Antrieb == 6) r.emplace_back(3, "A(5)");
    // n is the number of the first link of the current group. Example: drive type 6 with two
    // groups gives K(3), S(4), K(6), S(7); any other drive type gives K(3), S(4), K(5), S(6).
    int n = 3;
    for (int d = 1; d <= std::min(s.DGBAnzahl, MaxDGB); ++d) {
        r.emplace_back(d * 16 + 1, "K(" + IntText(n) + ")");
        r.emplace_back(d * 16 + 2, "S(" + IntText(n + 1) + ")");
        const int typ = s.DGBTyp[d];
        // 65 + d is the ASCII letter, so group 1 gets "B" and group 2 gets "C".
        if (typ == 1 || typ == 2 || typ == 5) r.emplace_back(d * 16 + 3, std::string(1, static_cast<char>(65 + d)));
        n += (d == 1 && s.Antrieb == 6) ? 3 : 2;
    }
    return r;
}

const TPunktTabelle *FuePunktTabelle(const TGetriebeDaten &Doc, int Code)
{
    const TAnalyseDaten &a = Doc.Analyse;
    switch (Code) {
    case 1: return a.Antrieb[1] ? &a.Antrieb[1]->A : nullptr;
    case 2: return a.Antrieb[1] ? &a.Antrieb[1]->H : nullptr;
    case 3: return a.Antrieb[2] ? &a.Antrieb[2]->A : nullptr;
    default: break;
    }
    // Codes are split as group * 16 + point. For example 35 gives d 2 and p 3, which is the D
    // table of group 2. Codes below 16 other than 1 to 3 give d 0 and return nullptr.
    const int d = Code / 16, p = Code % 16;
    if (d < 1 || d > MaxDGB || !a.DGB[d]) return nullptr;
    switch (p) {
    case 1: return &a.DGB[d]->K;
    case 2: return &a.DGB[d]->S;
    case 3: return &a.DGB[d]->D;
    default: return nullptr;
    }
}

bool DiagrammDatenGueltig(const TGetriebeDaten &Doc)
{
    return Doc.DatenGueltig && Doc.AnalyseGueltig && Doc.Analyse.Antrieb[1];
}

// ------------------------------------------------------------------ window

TKinDiagrammForm::TKinDiagrammForm(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs)
    : QDialog(Owner), FDoc(Doc), FPrefs(Prefs)
{
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FToolBar = new QToolBar(this);
    FLayout->addWidget(FToolBar);
    FLinienTyp = new QComboBox(this);
    FLinienTyp->addItems({QStringLiteral("Spline"), QStringLiteral("Spline ohne Punkte"), QStringLiteral("Polygonzug"),
                          QStringLiteral("Polygonzug ohne Punkte"), QStringLiteral("Punktfolge")});
    // Index 1 matches the member defaults: smooth, curve shown, points hidden.
    FLinienTyp->setCurrentIndex(1);
    FDrucken = new QAction(QStringLiteral("Drucken"), this);
    FAchsenkreuz = new QAction(QStringLiteral("Achsenkreuz anzeigen"), this);
    FAchsenkreuz->setCheckable(true);
    FGraph = new TGraphBoxWC(this);
    FLayout->addWidget(FGraph, 1);
    FAxis = new TPaintBoxWCMouseAxis(this);
    TPaintBoxWC *pb = FGraph->PaintBox();
    // Mouse moves arrive in world coordinates and go to the derived window's MausBewegt.
    FGraph->SetOnMouseMoveWC([this](QObject *, TShiftState, int, int, double X, double Y) { MausBewegt(X, Y); });
    // activated fires only on a user choice. SetLinienTyp also sets the index itself when it is
    // called from code.
    connect(FLinienTyp, qOverload<int>(&QComboBox::activated), this, [this](int i) { SetLinienTyp(i); });
    connect(FDrucken, &QAction::triggered, this, [this] { Drucken(); });
    // While the left button is held the cross-hair is hidden. Releasing the button restores it to
    // FAchsenkreuzAn, and the graph is repainted only when the state actually changes.
    pb->OnMouseDown = [this](QObject *, Qt::MouseButton B, TShiftState, int, int) {
        if (B != Qt::LeftButton) return;
        FLinkeTaste = true;
        if (FAxis->ShowAxis()) {
            FAxis->SetShowAxis(false);
            FGraph->update();
        }
    };
    pb->OnMouseUp = [this](QObject *, Qt::MouseButton B, TShiftState, int, int) {
        if (B != Qt::LeftButton) return;
        FLinkeTaste = false;
        if (FAxis->ShowAxis() != FAchsenkreuzAn) {
            FAxis->SetShowAxis(FAchsenkreuzAn);
            FGraph->update();
        }
    };
    FAxis->SetPaintBoxWC(pb);
    resize(640, 480);
}

TKinDiagrammForm::~TKinDiagrammForm()
{
    // Detaches the cross-hair from the paint box while both still exist. Qt deletes the child
    // widgets only after this body has run.
    FAxis->SetPaintBoxWC(nullptr);
}

void TKinDiagrammForm::ToolBarFuellen(std::initializer_list<QWidget *> Auswahl)
{
    // The window's own choosers come first, then the common controls in a fixed order.
    for (QWidget *w : Auswahl) FToolBar->addWidget(w);
    FToolBar->addWidget(FLinienTyp);
    FToolBar->addAction(FDrucken);
    FToolBar->addAction(FAchsenkreuz);
}

void TKinDiagrammForm::StatusPanelAnlegen()
{
    auto *status = new QWidget(this);
    status->setObjectName(QStringLiteral("statCoordinates"));
    auto *sl = new QHBoxLayout(status);
    sl->setContentsMargins(4, 2, 4, 2);
    // This fills both panels. A window that never calls this method keeps nullptr panels.
    for (auto &p : FPanel) {
        p = new QLabel(status);
        p->setFrameShape(QFrame::StyledPanel);
        sl->addWidget(p, 1);
    }
    FLayout->addWidget(status);
}

void TKinDiagrammForm::KurvenAufbauen()
{
    // A new collection is built on each call, with the grid added before the curves. Each curve
    // gets pointers into FX and FY, so those arrays must be filled before this runs.
    auto *c = new OTGraphCollection;
    c->Add(new OTRasterXY(qRgb(128, 128, 128)));
    for (int k = 0; k < FKurven; ++k)
        c->Add(new OTDiscreetFunc(FX.data(), FY[static_cast<size_t>(k)].data(), FN, MaxStellungen, FSmooth,
                                  FShowPoints, FShowCurve, FFarbe[static_cast<size_t>(k)]));
    PaintBox()->SetGraphCollection(c);
}

void TKinDiagrammForm::ShowDiagram()
{
    // DatenLaden must set FN, FX, FY, FKurven and FFarbe before KurvenAufbauen reads them.
    DatenLaden();
    KurvenAufbauen();
    TPaintBoxWC *pb = PaintBox();
    // With Isotropic off, x and y scale independently, which suits axes with different units.
    pb->Isotropic = false;
    pb->ZoomMin = 1.0;
    pb->ZoomMax = 20.0;
    FGraph->ZoomToFit();
}

void TKinDiagrammForm::SetLinienTyp(int Index)
{
    // The tables are indexed in the combo order. Example: index 3, "Polygonzug ohne Punkte", gives
    // not smooth, curve shown and no points.
    static constexpr bool glatt[5] = {true, true, false, false, false};
    static constexpr bool kurve[5] = {true, true, true, true, false};
    static constexpr bool punkte[5] = {true, false, true, false, true};
    // An index out of range is ignored and the current settings stay.
    if (Index < 0 || Index > 4) return;
    if (FLinienTyp->currentIndex() != Index) FLinienTyp->setCurrentIndex(Index);
    FSmooth = glatt[Index];
    FShowCurve = kurve[Index];
    FShowPoints = punkte[Index];
    KurvenAufbauen();
    PaintBox()->Redraw();
}

void TKinDiagrammForm::AchsenkreuzUmschalten(bool On)
{
    // FAchsenkreuzAn is the state that releasing the left mouse button restores.
    FAchsenkreuzAn = On;
    FAchsenkreuz->setChecked(On);
    FAxis->SetActive(On);
}

void TKinDiagrammForm::Drucken()
{
    // The action stays disabled while the settings dialog and the printout run, which blocks a
    // second print started in the meantime. It is enabled again on both the success and the cancel
    // path.
    if (!FDrucken->isEnabled()) return;
    FDrucken->setEnabled(false);
    TForm401Data d;
    d.ScaleMode = 0;
    d.Orientation = 2;
    d.Line2 = DruckBetreff();
    // The printout starts from the part of the world that is visible now.
    d.Window = PaintBox()->VisibleWindow();
    bool ok = false;
    ShowDruckEinstellungen(this, ok, d, FPrefs.GetText("IniFiles", "SKNIniFile"));
    if (ok) {
        TPaintBoxWC *pb = PaintBox();
        ApplyPrintSettings(*pb, d);
        // The axis names are set on the paint box only when printing.
        pb->AxisNameX = AchsenNameX();
        pb->AxisNameY = AchsenNameY();
        pb->PrintAnnotations = true;
        pb->PrintToScale = false;
        pb->Print();
    }
    FDrucken->setEnabled(true);
}
