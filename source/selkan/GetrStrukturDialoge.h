#pragma once
// The dialogs of the structure input. Each entry sets Ok to false, shows its dialog modally and
// writes its value back (and sets Ok) only on OK.
class QWidget;
struct TBelegtePunkte;

void ShowAntriebsmoeglichkeitenDialog(QWidget *Owner, bool &Ok, int &DriveType);
// The first group behind drive types 1, 2, 5 (types 1 … 4), 3, 4 (7 … 9) or 6 (5 … 6).
void ShowErsterDGBDialog(QWidget *Owner, bool &Ok, int &GroupType);
void ShowErsterDGBDialog_P(QWidget *Owner, bool &Ok, int &GroupType);
void ShowErsterDGBDialog_Z(QWidget *Owner, bool &Ok, int &GroupType);
// Groups 2 … 6 (types 1 … 6), pictures labelled for the drive type.
void ShowWeitererDGBDialog(QWidget *Owner, bool &Ok, int &GroupType, int DriveType, int GroupNumber);
// In and out the total number of groups 1 … 6.
void ShowWeitereDGBDialog(QWidget *Owner, bool &Ok, int &GroupCount);
// Not shown (Ok false) when no point is available.
void ShowKopplungswahlDialog(QWidget *Owner, bool &Ok, int &Point, int GroupNumber, const TBelegtePunkte &Taken,
                             int DriveType);
void ShowKopplungswahlDialogZ1(QWidget *Owner, bool &Ok, int &Point, int GroupNumber, const TBelegtePunkte &Taken,
                               int DriveType);
void ShowKopplungswahlDialogZ2(QWidget *Owner, bool &Ok, int &Point, int GroupNumber, const TBelegtePunkte &Taken,
                               int DriveType);
