#pragma once
// Drive force over the drive variable.
#include "selkan/schema/KinDiagramm.h"

class TForm321 : public TKinDiagrammForm {
    Q_OBJECT
public:
    TForm321(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs);
    QComboBox *GroesseBox() const { return FGroesseBox; }
    QLabel *XName() const { return FXName; }
    QLabel *XWert() const { return FXWert; }
    QLabel *XEinheit() const { return FXEinheit; }
    QLabel *YWert() const { return FYWert; }
    QLabel *YEinheit() const { return FYEinheit; }
    const TAntriebsVariable &Variable() const { return FVar; }

protected:
    void DatenLaden() override;
    std::string DruckBetreff() const override { return "Antriebskraft"; }
    std::string AchsenNameX() const override { return FVar.Name + " (" + FVar.Einheit + ")"; }
    std::string AchsenNameY() const override { return "Antriebskraft (N)"; }
    void MausBewegt(double X, double Y) override;

private:
    QComboBox *FGroesseBox;
    QLabel *FXName, *FXWert, *FXEinheit, *FYName, *FYWert, *FYEinheit;
    TAntriebsVariable FVar;
};

// Runs the window modally, only for valid data with defined external forces; false when it
// stays closed.
bool ShowAntriebskraftDiagram(QWidget *DocWindow, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs);
