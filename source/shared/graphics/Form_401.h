#pragma once
// Print settings of a graphics printout: orientation, to-scale printing, three label lines with a
// history kept in skn.ini, and the date/time stamp.
#include "shared/graphics/CanvWC.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class THistComboBox;
class TPaintBoxWC;

struct TForm401Data {
    uint8_t ScaleMode = 0;   // 0 no choice, 1 not to scale, 2 to scale
    uint8_t Orientation = 1; // 1 portrait, 2 landscape
    std::string Line1, Line2, Line3;
    bool DateTime = false;
    TRectWC Window{0, 0, 0, 0};
};

class TForm401 : public QDialog {
    Q_OBJECT
public:
    TForm401(QWidget *Owner, const TForm401Data &Data, const std::string &IniFileName);
    ~TForm401() override;
    // Fills the controls as on showing.
    void Prepare();
    // Saves the label histories; a failure is swallowed so it never costs the printout.
    bool SaveHistories();
    TForm401Data Data() const { return FData; }
    std::array<std::string, 3> BoxTexts() const;
    void SetBoxTexts(const std::array<std::string, 3> &Texts);

    QRadioButton *Portrait() const { return FPortrait; }
    QRadioButton *Landscape() const { return FLandscape; }
    QCheckBox *ToScale() const { return FToScale; }
    QCheckBox *DateTimeBox() const { return FDateTime; }
    THistComboBox *LabelBox(int I) const { return FBoxes[static_cast<size_t>(I)]; }
    QLabel *WindowValue(int I) const { return FValues[static_cast<size_t>(I)]; }
    QPushButton *PrintButton() const { return FPrint; }
    QPushButton *CancelButton() const { return FCancel; }

private:
    TForm401Data FData;
    QRadioButton *FPortrait, *FLandscape;
    QCheckBox *FToScale, *FDateTime;
    std::array<THistComboBox *, 3> FBoxes{};
    std::array<QLabel *, 4> FValues{};
    QPushButton *FPrint, *FCancel;
};

// The banner line used for an empty line 1.
std::string PrintBannerLine();
// The label history lives in the INI file IniFileName (the program's setting
// IniFiles/SKNIniFile).
void ShowDruckEinstellungen(QWidget *Owner, bool &Ok, TForm401Data &Data, const std::string &IniFileName);
// The dialog's choices as the print texts and parameters of a paint box.
void ApplyPrintSettings(TPaintBoxWC &Box, const TForm401Data &Data);
