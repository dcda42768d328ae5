#pragma once
// Common frame of the kinematic diagram windows: per-position values of an analysed document
// plotted over the drive variable on a graph box with grid, line-type choice, cross-hair and
// printing.
#include "shared/graphics/GraBoxWC.h"
#include "selkan/engine/ModellKonstanten.h"

#include <QDialog>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QVBoxLayout;
class TCustomXMLPreferences;
struct TGetriebeDaten;
struct TPunktTabelle;

// Value with two decimals and "." (the diagram texts do not follow the locale).
std::string DiagrammZahl(double V);

// The drive variable of the x axis. With Zeit and the polynomial drive control: time from 0 in
// steps of the control's interval; otherwise the drive table ("Antriebsweg" in mm for drive types
// 2, 4 and 5, "Antriebswinkel" in Grad otherwise).
struct TAntriebsVariable {
    std::string Name, Einheit;
    std::array<double, MaxStellungen> X{};
};
TAntriebsVariable AntriebsVariable(const TGetriebeDaten &Doc, bool Zeit);

// The points of the guidance quantities: codes 1 "A(2)", 2 "H(2)", 3 "A(5)", d * 16 + 1 "K(n)",
// d * 16 + 2 "S(n + 1)", d * 16 + 3 the middle joint of group d.
std::vector<std::pair<int, std::string>> FuePunktListe(const TGetriebeDaten &Doc);
const TPunktTabelle *FuePunktTabelle(const TGetriebeDaten &Doc, int Code);

// Whether the document holds valid data with a complete analysis.
bool DiagrammDatenGueltig(const TGetriebeDaten &Doc);

class TKinDiagrammForm : public QDialog {
    Q_OBJECT
public:
    // Prefs is the settings store that names the print label history (IniFiles/SKNIniFile).
    TKinDiagrammForm(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs);
    ~TKinDiagrammForm() override;

    TGraphBoxWC *GraphBox() const { return FGraph; }
    TPaintBoxWC *PaintBox() const { return FGraph->PaintBox(); }
    TPaintBoxWCMouseAxis *MouseAxis() const { return FAxis; }
    QComboBox *LinienTypBox() const { return FLinienTyp; }
    QAction *DruckenAction() const { return FDrucken; }
    QAction *AchsenkreuzAction() const { return FAchsenkreuz; }
    QToolBar *ToolBar() const { return FToolBar; }
    // The two panels of the status line (nullptr in a window without one).
    QLabel *Panel(int I) const { return FPanel[static_cast<size_t>(I)]; }

    // The curves now shown.
    int Anzahl() const { return FN; }
    const std::array<double, MaxStellungen> &X() const { return FX; }
    const std::array<double, MaxStellungen> &Y(int Kurve) const { return FY[static_cast<size_t>(Kurve)]; }
    int Kurven() const { return FKurven; }
    QRgb KurvenFarbe(int Kurve) const { return FFarbe[static_cast<size_t>(Kurve)]; }
    bool Smooth() const { return FSmooth; }
    bool ShowCurve() const { return FShowCurve; }
    bool ShowPoints() const { return FShowPoints; }

    void ShowDiagram();
    void SetLinienTyp(int Index);
    // Print settings, then the printout (skipped when the settings are cancelled).
    void Drucken();

protected:
    // Fills N, X, the Y arrays, the curve count and colours.
    virtual void DatenLaden() = 0;
    // Subject line and axis names of a printout.
    virtual std::string DruckBetreff() const = 0;
    virtual std::string AchsenNameX() const = 0;
    virtual std::string AchsenNameY() const = 0;
    virtual void MausBewegt(double X, double Y) = 0;
    void KurvenAufbauen();
    // The tool bar of every diagram window: the window's own choosers, then line type, print and
    // cross-hair.
    void ToolBarFuellen(std::initializer_list<QWidget *> Auswahl);
    // The status line of two equal panels below the graph.
    void StatusPanelAnlegen();
    // Cross-hair switch as the guidance and transmission windows have it: ShowAxis on, the switch
    // sets Active, the cross-hair is hidden while the left button is held.
    void AchsenkreuzUmschalten(bool On);

    TGetriebeDaten &FDoc;
    const TCustomXMLPreferences &FPrefs;
    int FN = 0, FKurven = 0;
    std::array<double, MaxStellungen> FX{};
    std::array<std::array<double, MaxStellungen>, 3> FY{};
    std::array<QRgb, 3> FFarbe{};
    bool FSmooth = true, FShowCurve = true, FShowPoints = false;
    bool FAchsenkreuzAn = false;
    bool FLinkeTaste = false;

    QVBoxLayout *FLayout;
    QToolBar *FToolBar;
    QComboBox *FLinienTyp;
    QAction *FDrucken, *FAchsenkreuz;
    TGraphBoxWC *FGraph;
    TPaintBoxWCMouseAxis *FAxis;
    std::array<QLabel *, 2> FPanel{};
};
