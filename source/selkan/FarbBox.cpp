/*
 * Fills a combo box with swatch entries whose item data is the colour as a 32-bit BGR value, plus
 * a last entry marked Eigene that opens the colour dialog. SetSelected finds or inserts the entry
 * of a colour and selects it. Chosen, reached only through user activation, updates FSelected or
 * runs the colour dialog and goes back through SetSelected. So the box never rests on the custom
 * entry once a choice is done.
 */
#include "selkan/FarbBox.h"

#include "selkan/engine/GrafikFarben.h"
#include "shared/graphics/CanvWC.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {

struct TBenannt {
    const char *Name;
    int32_t Farbe;  // $00BBGGRR
};
// The sixteen standard colours, then the four extended ones.
constexpr TBenannt Benannt[] = {
    {"Schwarz", 0x000000}, {"Kastanienbraun", 0x000080}, {"Grün", 0x008000}, {"Olivgrün", 0x008080},
    {"Marineblau", 0x800000}, {"Purpur", 0x800080}, {"Blaugrün", 0x808000}, {"Grau", 0x808080},
    {"Silber", 0xC0C0C0}, {"Rot", 0x0000FF}, {"Hellgrün", 0x00FF00}, {"Gelb", 0x00FFFF},
    {"Blau", 0xFF0000}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"Weiß", 0xFFFFFF},
    {"Geldgrün", 0xC0DCC0}, {"Himmelblau", 0xF0CAA6}, {"Creme", 0xF0FBFF}, {"Mittelgrau", 0xA4A0A0},
};
constexpr int Eigene = -2;  // data of the "Benutzerdefiniert..." entry

QIcon Muster(int32_t Farbe)
{
    QPixmap p(16, 12);
    p.fill(QColor::fromRgb(ColorFromBGR(static_cast<uint32_t>(Farbe))));
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawRect(0, 0, 15, 11);
    return QIcon(p);
}

} // namespace

TColorBox::TColorBox(QWidget *Parent) : QComboBox(Parent)
{
    // The custom entry is added last, and EntryOf relies on that position when it inserts unknown
    // colours just before it.
    for (const TBenannt &b : Benannt) addItem(Muster(b.Farbe), QString::fromUtf8(b.Name), b.Farbe);
    addItem(QStringLiteral("Benutzerdefiniert..."), Eigene);
    // activated fires only on user choice, not on setCurrentIndex, so programmatic selection never
    // opens the colour dialog.
    connect(this, &QComboBox::activated, this, [this](int I) { Chosen(I); });
    SetSelected(0);
}

int TColorBox::EntryOf(int32_t Farbe)
{
    // The Eigene test keeps a colour value of -2 from matching the custom entry. An inserted entry
    // stays, so later lookups of that colour find it instead of adding another.
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toInt() == Farbe && itemData(i).toInt() != Eigene) return i;
    // Another colour: an entry of its own before "Benutzerdefiniert...".
    const int i = count() - 1;
    insertItem(i, Muster(Farbe), QStringLiteral("$") + QString::fromStdString(GrafikFarbeHexText(Farbe)), Farbe);
    return i;
}

void TColorBox::SetSelected(int32_t Farbe)
{
    FSetting = true;
    FSelected = Farbe;
    setCurrentIndex(EntryOf(Farbe));
    FSetting = false;
}

void TColorBox::Chosen(int Index)
{
    // Guard for a call that arrives while SetSelected is changing the current index.
    if (FSetting) return;
    if (itemData(Index).toInt() != Eigene) {
        FSelected = itemData(Index).toInt();
        return;
    }
    const QColor c = QColorDialog::getColor(QColor::fromRgb(ColorFromBGR(static_cast<uint32_t>(FSelected))), this,
                                            QStringLiteral("Farbe"));
    // Cancelling gives an invalid colour, and reselecting FSelected moves the box off the custom
    // entry. Otherwise the channels are packed back as BBGGRR, so pure red (255,0,0) becomes
    // 0x0000FF.
    SetSelected(c.isValid() ? (c.blue() << 16 | c.green() << 8 | c.red()) : FSelected);
}
