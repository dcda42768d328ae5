/*
 * Builds the modal choice of quantity and point for the result tables. The point list comes from
 * FuePunktListe as pairs of code and name. The constructor selects the entry of the given code,
 * and the index-change handler keeps FPunktCode in step with the selection. OK ends the dialog
 * with 1 and Abbruch with 2; ShowFueGroessenDialog copies the choice out only for 1.
 */
#include "selkan/schema/Form_332.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/schema/KinDiagramm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

TForm332::TForm332(QWidget *Owner, const TGetriebeDaten &Doc, int PunktCode) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Führungsgrößen"));
    auto *grid = new QGridLayout(this);
    FGroesseBox = new QComboBox(this);
    FGroesseBox->addItems({QStringLiteral("Koordinaten/ Ebenenlagenwinkel"), QStringLiteral("Geschwindigkeit"),
                           QStringLiteral("Beschleunigung")});
    FPunktBox = new QComboBox(this);
    auto *lg = new QLabel(QStringLiteral("&Größe"), this);
    auto *lp = new QLabel(QStringLiteral("&Punkt"), this);
    lg->setBuddy(FGroesseBox);
    lp->setBuddy(FPunktBox);
    grid->addWidget(lg, 0, 0);
    grid->addWidget(FGroesseBox, 0, 1);
    grid->addWidget(lp, 1, 0);
    grid->addWidget(FPunktBox, 1, 1);
    auto *buttons = new QHBoxLayout;
    FOk = new QPushButton(QStringLiteral("&OK"), this);
    FAbbruch = new QPushButton(QStringLiteral("&Abbruch"), this);
    FOk->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addWidget(FAbbruch);
    grid->addLayout(buttons, 2, 0, 1, 2);

    FPunkte = FuePunktListe(Doc);
    for (const auto &p : FPunkte) FPunktBox->addItem(QString::fromStdString(p.second));
    FPunktCode = PunktCode;
    int i = -1;
    for (size_t k = 0; k < FPunkte.size(); ++k)
        if (FPunkte[k].first == FPunktCode) i = int(k);
    if (i < 0) {
        // The fallback group is the active one, clamped to 1 up to the group count but at most 6.
        // Example: active group 2 of 3 gives code 2*16+1 = 33.
        const int d = std::clamp(Doc.Struktur.AktDGB, 1, std::max(1, std::min(Doc.Struktur.DGBAnzahl, 6)));
        FPunktCode = d * 16 + 1;
        for (size_t k = 0; k < FPunkte.size(); ++k)
            if (FPunkte[k].first == FPunktCode) i = int(k);
    }
    // When neither code is listed, no entry is selected and FPunktCode keeps the fallback code.
    FPunktBox->setCurrentIndex(i);
    // Connected after the first selection, so that selection does not run the handler.
    connect(FPunktBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int k) {
        if (k >= 0 && k < int(FPunkte.size())) FPunktCode = FPunkte[static_cast<size_t>(k)].first;
    });
    connect(FOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(FAbbruch, &QPushButton::clicked, this, [this] { done(2); });
}

int TForm332::Groesse() const
{
    return FGroesseBox->currentIndex();
}

void ShowFueGroessenDialog(QWidget *DocWindow, bool &Ok, int &PointCode, const TGetriebeDaten &Doc, int &Quantity)
{
    Ok = false;
    TForm332 f(DocWindow, Doc, PointCode);
    // Closing any other way, such as with Escape, leaves Ok false and PointCode and Quantity
    // unchanged.
    if (f.exec() != 1) return;
    Ok = true;
    PointCode = f.PunktCode();
    Quantity = f.Groesse();
}
