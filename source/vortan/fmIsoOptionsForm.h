#pragma once
// "Einstellungen F(X)-Isoflächen": axis variables, picture ranges, colour exponent and grey
// bands, and the two final resolutions of a graphic window.
#include "vortan/engine/IsoGrafState.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TIsoOptionsForm;
}
class TCustomXMLPreferences;

class TIsoOptionsForm : public QDialog
{
    Q_OBJECT
public:
    // Lower, Upper: N bounds each, or nullptr.
    TIsoOptionsForm(QWidget *Owner, const TIsoAxisConfig &Config, int N, const double *Lower, const double *Upper,
                    TCustomXMLPreferences &Prefs);
    ~TIsoOptionsForm() override;

    // The edited configuration (valid after OK).
    const TIsoAxisConfig &Edited() const { return FEdit; }
    // The resolution choices into the settings (item index + 1).
    void StoreResolutions();

    static constexpr int HelpContext = 522500;

protected:
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    void AxisChanged();
    void SwapAxes();
    void ApplyRangeChoice();
    void AlphaTrackChanged(int P);
    void AlphaEdited(const QString &Text);
    void AlphaLeft();
    void SetAlphaTrack(double Alpha);
    void OkClicked();
    bool BoundsOf(int Var, double &Lo, double &Hi) const;

    std::unique_ptr<Ui::TIsoOptionsForm> FUi;
    TIsoAxisConfig FEdit;
    int FN;
    const double *FLower, *FUpper;
    TCustomXMLPreferences &FPrefs;
    bool FSetting = false;
};

// Runs the dialog; true on OK, with the results in Config and the change bits (1 axes or a
// constant, 2 ranges, 4 colours) in Changes. Nothing unless 2 <= N <= 250.
bool ShowIsoOptions(QWidget *Owner, int N, TIsoAxisConfig &Config, const double *Lower, const double *Upper,
                    TCustomXMLPreferences &Prefs, int &Changes);
