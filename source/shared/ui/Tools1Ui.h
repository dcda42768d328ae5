#pragma once
// Standard message boxes and window helpers shared by the windows of all programs.
#include <QString>

class QFontMetrics;
class QWidget;

// Each does nothing for an empty text; ConfirmYesNo then gives false.
void ErrorMessage(const QString &Text);
void InfoMessage(const QString &Text);
// Nein is the default answer unless YesDefault: a question whose "Ja" goes on where the user
// expects it to (Return after checking a summary).
bool ConfirmYesNo(const QString &Text, bool YesDefault = false);
// The same question as a warning ("Warnung", warning icon), Nein the default.
bool WarningYesNo(const QString &Text);

// Size of a maximised window less twice the window edge; 640 x 480 and false without a screen.
bool GetMaximizedSize(int &Width, int &Height);
// Normal state, placed at 0, 0 with the size of GetMaximizedSize.
void FitFormToWorkArea(QWidget *Form);
// Brings a minimised or maximised window back to the normal state and shows it.
void ShowFormRestored(QWidget *Form);

// Text in Width pixels of the metrics' font: whole when it fits, else shortened in its middle,
// so that a name keeps its start and its end.
QString FitText(const QFontMetrics &Metrics, const QString &Text, int Width);
