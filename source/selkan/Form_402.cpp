/*
 * Edits the schematic colours in a modal dialog. The constructor copies each Farben.Farbe[i] into
 * the box named ColorBox<i>, and "Standard" overwrites the boxes with the built-in defaults.
 * ShowSchemaColors copies the boxes back through Uebernehmen only after OK, so cancelling leaves
 * Farben as it was.
 */
#include "selkan/Form_402.h"

#include "selkan/FarbBox.h"
#include "selkan/SelkanHilfe.h"
#include "selkan/engine/GrafikFarben.h"
#include "ui_Form_402.h"

TSchemaColorsForm::TSchemaColorsForm(QWidget *Parent, const TGrafikFarben &Farben)
    : QDialog(Parent), FUi(std::make_unique<Ui::TSchemaColorsForm>())
{
    FUi->setupUi(this);
    HilfeKontextSetzen(this, HilfeSchemaFarben);
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i) ColorBox(i)->SetSelected(Farben.Farbe[i]);
    FUi->PageControl1->setCurrentIndex(0);
    connect(FUi->btnStandard, &QPushButton::clicked, this, [this] { Standard(); });
    connect(FUi->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

TSchemaColorsForm::~TSchemaColorsForm() = default;

TColorBox *TSchemaColorsForm::ColorBox(int Index) const
{
    // Boxes are looked up by object name, so an index with no such widget gives null.
    return findChild<TColorBox *>(QStringLiteral("ColorBox%1").arg(Index));
}

void TSchemaColorsForm::Standard()
{
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i) ColorBox(i)->SetSelected(GrafikFarbeVorgabe(i));
}

void TSchemaColorsForm::Uebernehmen(TGrafikFarben &Farben) const
{
    int32_t f[GrafikFarbenAnzahl];
    // Boxes count from 1 and the array from 0, so box i goes into f[i - 1].
    for (int i = 1; i <= GrafikFarbenAnzahl; ++i) f[i - 1] = ColorBox(i)->Selected();
    GrafikFarbenSetzen(Farben, f);
}

void ShowSchemaColors(QWidget *Owner, bool &Ok, TGrafikFarben &Farben)
{
    TSchemaColorsForm f(Owner, Farben);
    Ok = f.exec() == QDialog::Accepted;
    if (Ok) f.Uebernehmen(Farben);
}
