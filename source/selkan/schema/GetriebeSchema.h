#pragma once
// Builders of the linkage schematic: each turns one aspect of an analysed document at position k
// (1-based) into drawing elements and appends them to a collection. The schematic window calls
// them in its own order whenever the picture or the position changes.
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/GrafikFarben.h"
#include "selkan/schema/OTGearElements.h"

class TCustomXMLPreferences;

// Colour indexes of the graphics colours, in the order of the colours dialog.
enum TSchemaFarbe {
    sfAntriebsglied = 1,
    sfKolben,
    sfKoppel,
    sfSchwinge,
    sfAchsen,
    sfGestellpunkte,
    sfAntriebskraft,
    sfAbtriebskraft,
    sfBahnkurven,
    sfEbenenlagen,
    sfGeschwVektor,
    sfGeschwHodograph,
    sfBeschlVektor,
    sfBeschlHodograph,
    sfMomentanpole,
    sfSollkurve,
    sfSollebenenlagen,
    sfIstSollFehler
};

// The colour as drawn: the settings keep $00BBGGRR.
QRgb SchemaFarbe(const TGrafikFarben &Colours, int Index);

// The settings of the category "GraphicOptions" that the builders read from the store they are
// given; a key the store does not hold keeps its registered default.
struct TSchemaEinstellungen {
    bool ShowCouplePathNumbers = false;
    bool HideLinesBetweenPoints = false;
    bool ShowSollIstFehler = true;
    double DefaultPlaneLength = 20;
    // "PlaneLength_d_e" and "PlaneShowNumbers_d_e" (e 0 for link n, 1 for link n + 1).
    double PlaneLength(int d, int e) const;
    bool PlaneShowNumbers(int d, int e) const;
    const TCustomXMLPreferences *Prefs = nullptr;
};
TSchemaEinstellungen SchemaEinstellungenLesen(const TCustomXMLPreferences &Prefs);

// Positions drawn for paths, plane series, error lines and pole curves: k with option 8 on
// (animated pictures grow with the animation), else all positions of the document.
int SchemaStellungen(const TGetriebeDaten &Doc, int k);
// Link number of group i: 2i + 1, one more after the first group for drive type 6.
int SchemaGliedNummer(const TGetriebeDaten &Doc, int i);

void AddSchemeAxes(OTGraphCollection &Coll, const TGrafikFarben &Colours, int Mode);
void AddMechanism(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k);
void AddPlanePositions(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                       const TCustomXMLPreferences &Prefs);
void AddCouplerPaths(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                     const TCustomXMLPreferences &Prefs);
void AddPrescribedPositions(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                            const TCustomXMLPreferences &Prefs);
void AddVelocityVectors(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                        const TCustomXMLPreferences &Prefs);
void AddAccelerationVectors(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
                            const TCustomXMLPreferences &Prefs);
void AddForceArrows(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k);
void AddPoles(OTGraphCollection &Coll, const TGrafikFarben &Colours, const TGetriebeDaten &Doc, int k,
              const TCustomXMLPreferences &Prefs);
