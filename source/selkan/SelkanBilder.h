#pragma once
// The pictures of the linkage input: drive and group sketches of the structure chain and the
// labelled drive and group drawings of the dimension dialogs, drawn in code.
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <vector>

#include "selkan/shell/BildBeschriftung.h"

// A white area that shows one picture centred.
class TBildFlaeche : public QWidget {
    Q_OBJECT
public:
    explicit TBildFlaeche(QWidget *Parent = nullptr);
    void SetBild(const QImage &B);
    const QImage &Bild() const { return FBild; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage FBild;
};

// Drive type 1 … 6 of the drive choice (100 × 100).
QImage AntriebAuswahlBild(int Typ);
// Group type 1 … 9 of the group choice (145 × 193), types 1 … 6 labelled with their two link
// numbers.
QImage DGBAuswahlBild(int Typ, int Antrieb, int Gruppe);
// The labelled drawing of a drive kind 1, 2, 5 or 6 (300 × 300); white for another kind.
QImage AntriebBildErzeugen(int Kind);
// The labelled drawing of group type 1 … 6 (300 × 300); white for another type.
QImage DGBBildErzeugen(int Typ, int Antrieb, int Gruppe);

// A labelled drawing with what it is made of.
struct TBildText {
    QRectF Kasten;                 // where its ink stands
    std::vector<TBildForm> Bezug;  // the shapes it names
    bool AufBezug = false;         // stands on the first of them: a link number on its link
};
struct TBeschriftetesBild {
    QImage Bild;
    QImage Formen;  // the drawing without its labels
    std::vector<TBildText> Texte;
    std::vector<TBildForm> Glieder, Achsen, Bloecke, Boeden;  // links, axes, slider blocks, hatched ground
};
TBeschriftetesBild AntriebBildZeichnen(int Kind);
TBeschriftetesBild DGBBildZeichnen(int Typ, int Antrieb, int Gruppe);
// The group sketch of the choice with its two link numbers.
TBeschriftetesBild DGBAuswahlZeichnen(int Typ, int Antrieb, int Gruppe);
// The link numbers of group Gruppe: coupler and rocker.
int DGBBildKoppel(int Antrieb, int Gruppe);

// Where the two link numbers of a group sketch are wished (offset into the 100 × 100 box); the
// number of a slider block too small to hold it stands clear beside the block.
QPoint DGBAuswahlLabel(int Typ, int Welches);
