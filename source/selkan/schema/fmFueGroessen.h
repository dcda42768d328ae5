/*
 * Declares a diagram form, based on the kinematic diagram form, whose curve is chosen by two combo
 * boxes: the quantity and the point. It overrides data loading, the print subject, both axis names
 * and mouse tracking, and keeps the selected codes, the point list and a drive variable.
 */
#pragma once
// Guidance quantities: velocity or acceleration of a chosen point over the drive variable.
#include "selkan/schema/KinDiagramm.h"


class TFueGroessenDiagramForm : public TKinDiagrammForm {
    Q_OBJECT
public:
    TFueGroessenDiagramForm(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs);
    QComboBox *GroesseBox() const { return FGroesseBox; }
    QComboBox *PunktBox() const { return FPunktBox; }
    // 0 velocity, 1 acceleration.
    int Groesse() const { return FGroesse; }
    int PunktCode() const { return FPunktCode; }
    void SetGroesse(int G);
    void SetPunktCode(int Code);
    std::string GroesseText() const;
    std::string PunktName() const;
    std::string Einheit() const;

protected:
    void DatenLaden() override;
    std::string DruckBetreff() const override;
    std::string AchsenNameX() const override;
    std::string AchsenNameY() const override;
    void MausBewegt(double X, double Y) override;

private:
    QComboBox *FGroesseBox, *FPunktBox;
    std::vector<std::pair<int, std::string>> FPunkte;
    // Groesse uses 0 for velocity and 1 for acceleration, so a new form starts at velocity and at
    // point code 0.
    int FGroesse = 0, FPunktCode = 0;
    TAntriebsVariable FVar;
};
