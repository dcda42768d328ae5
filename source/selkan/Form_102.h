#pragma once
// "Drucken": the sections of a document's report, its comment, preview and the report file.
#include "selkan/shell/Druckbericht.h"

#include <QDialog>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
struct TGetriebeDaten;
namespace Ui { class TDruckenForm; }

class TDruckenForm : public QDialog {
    Q_OBJECT
public:
    TDruckenForm(QWidget *Parent, const TGetriebeDaten &Doc, const QString &PrintFile);
    ~TDruckenForm() override;
    Ui::TDruckenForm *ui() const { return FUi; }

    // The boxes as the rules see them.
    TDruckAuswahl Auswahl() const;
    // Re-evaluates OK, "Vorschau" and the default button.
    void AuswahlPruefen();
    // Writes the report file; false (after the message) when it could not be written.
    bool DruckdateiSchreiben();
    void Vorschau();

private:
    void AuswahlZeigen(const TDruckAuswahl &A);
    std::vector<std::pair<QCheckBox *, TDruckBox TDruckAuswahl::*>> Einzelboxen() const;

    Ui::TDruckenForm *FUi;
    const TGetriebeDaten &FDoc;
    QString FPrintFile;
    std::array<QCheckBox *, 6> FDGB{};
    std::array<QCheckBox *, 4> FAufgabe{};
};

// Comment: the document window's comment, shown and kept back. Ok tells whether the report file
// was written on "OK" with a section chosen.
void ShowDruckenDialog(QWidget *DocForm, bool &Ok, const TGetriebeDaten &Doc, QString &Comment,
                       const QString &PrintFile);
