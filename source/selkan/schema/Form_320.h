#pragma once
// Transmission quantities: position, velocity or acceleration of the output link over the drive
// variable, or all three at once on one scale.
#include "selkan/schema/KinDiagramm.h"

class TUeGrDiagramForm : public TKinDiagrammForm {
    Q_OBJECT
public:
    TUeGrDiagramForm(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs);
    QComboBox *GroesseBox() const { return FGroesseBox; }
    // Entry index, plus 16 for a slider output; 3 (19) shows all quantities.
    int DisplayMode() const { return FModus; }
    void SetGroesse(int Index);
    bool SchieberAbtrieb() const { return FLinear; }
    const TAntriebsVariable &Variable() const { return FVar; }

protected:
    void DatenLaden() override;
    std::string DruckBetreff() const override;
    std::string AchsenNameX() const override { return FVar.Name + " (" + FVar.Einheit + ")"; }
    std::string AchsenNameY() const override;
    void MausBewegt(double X, double Y) override;

private:
    bool Alle() const { return FModus % 16 == 3; }
    void GroesseName(std::string &Name, std::string &Einheit) const;
    QComboBox *FGroesseBox;
    int FDGB = 1, FModus = 0;
    bool FLinear = false;
    TAntriebsVariable FVar;
};

// Runs the window modally, only for valid data; false when it stays closed.
bool ShowUeGrDiagram(QWidget *DocWindow, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs);
