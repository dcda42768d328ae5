#pragma once
// The schematic settings dialog "Getriebeschema - Einstellungen": what the scheme builders draw
// for a document (per-point drawings, scales, display options, poles, axes, plane positions)
// and the program-wide graphics switches of the settings store.
#include "selkan/shell/SchemaEinstellungen.h"

#include <QDialog>

#include <memory>

class TCustomXMLPreferences;
struct TGrafikOptionen;
namespace Ui {
class TSchemaPropertiesForm;
}

class TSchemaPropertiesForm : public QDialog {
    Q_OBJECT
public:
    TSchemaPropertiesForm(QWidget *Parent, TGetriebeDaten &Doc, TCustomXMLPreferences &Prefs);
    ~TSchemaPropertiesForm() override;

    // OK: the document's display options, the program-wide options and the stored switches.
    void Uebernehmen(TGrafikOptionen &Programm);

    Ui::TSchemaPropertiesForm &Form() const { return *FUi; }
    int SelectedSlot() const { return FSlot; }
    const TSlotWerte &Slots() const { return FSlots; }

private:
    void FillPoints();
    void ShowPoint();
    void ChoosePoint(int Index);
    void SetKind(int Bit, bool On);
    void FillPlanePoints();
    void ChoosePlanePoint(int Index);
    void ShowPlanePoint();
    void PageChanged(int Page);
    int PlaneSlot() const;

    std::unique_ptr<Ui::TSchemaPropertiesForm> FUi;
    TGetriebeDaten &FDoc;
    TCustomXMLPreferences &FPrefs;
    TSchemaDialogRahmen FRahmen;
    TSlotWerte FSlots{};
    std::vector<int> FPointSlots, FPlaneSlots;
    int FSlot = 3;
    bool FFilling = false;
};

// Shows the dialog modally for the schematic window Owner; on OK writes everything back and sets
// Changed.
void ShowSchemaProperties(QWidget *Owner, bool &Changed, TGetriebeDaten &Doc, TCustomXMLPreferences &Prefs,
                          TGrafikOptionen &Programm);
