#pragma once
// The colour dialog "Getriebeschema - Farben": the 18 drawing colours of the schematic on three
// pages, "Standard" for the built-in defaults.
#include <QDialog>

#include <memory>

class TColorBox;
struct TGrafikFarben;
namespace Ui {
class TSchemaColorsForm;
}

class TSchemaColorsForm : public QDialog {
    Q_OBJECT
public:
    TSchemaColorsForm(QWidget *Parent, const TGrafikFarben &Farben);
    ~TSchemaColorsForm() override;
    // Box 1 … 18.
    TColorBox *ColorBox(int Index) const;
    // The boxes into the program's colours (changed flag when any differs).
    void Uebernehmen(TGrafikFarben &Farben) const;

private:
    void Standard();
    std::unique_ptr<Ui::TSchemaColorsForm> FUi;
};

// Shows the dialog modally; Ok when it closed with OK (the colours are then assigned).
void ShowSchemaColors(QWidget *Owner, bool &Ok, TGrafikFarben &Farben);
