/*
 * Shows the drive force over the drive variable as a modal diagram. The constructor builds a
 * hand-placed bottom panel with name, value and unit labels for each axis. MausBewegt rewrites the
 * values and shifts each unit label behind its value. DatenLaden copies the force table, which
 * counts from 1, into the single black curve. The axis cross starts hidden, and its action toggles
 * both its display and its activity.
 */
#include "selkan/schema/Form_321.h"

#include "selkan/engine/GetriebeDaten.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

TForm321::TForm321(QWidget *Owner, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs)
    : TKinDiagrammForm(Owner, Doc, Prefs)
{
    setWindowTitle(QStringLiteral("Antriebskraft"));
    setMinimumSize(572, 400);
    FGroesseBox = new QComboBox(this);
    FGroesseBox->addItem(QStringLiteral("Antriebskraft"));
    FDrucken->setToolTip(QStringLiteral("Diagramm drucken"));
    ToolBarFuellen({FGroesseBox});
    // Bottom panel: the labels are placed by hand, so the units can follow their values.
    auto *panel = new QWidget(this);
    panel->setFixedHeight(24);
    FXName = new QLabel(panel);
    FXWert = new QLabel(panel);
    FXEinheit = new QLabel(panel);
    FYName = new QLabel(QStringLiteral("Antriebskraft:"), panel);
    FYWert = new QLabel(panel);
    FYEinheit = new QLabel(QStringLiteral("N"), panel);
    FLayout->addWidget(panel);
    FVar = AntriebsVariable(Doc, true);
    FXName->setText(QString::fromStdString(FVar.Name + ":"));
    FXEinheit->setText(QString::fromStdString(FVar.Einheit));
    FXName->move(8, 4);
    FXName->adjustSize();
    // The value label starts 4 pixels right of its name, which is sized first with adjustSize.
    FXWert->move(FXName->x() + FXName->width() + 4, 4);
    FYName->adjustSize();
    FYName->move(260, 4);
    FYWert->move(FYName->x() + FYName->width() + 4, 4);
    // Lays the unit labels out once behind a value. The values are then cleared, so only names and
    // units show until the mouse moves.
    MausBewegt(0, 0);
    FXWert->clear();
    FYWert->clear();
    connect(FAchsenkreuz, &QAction::triggered, this, [this] {
        FAchsenkreuzAn = !FAchsenkreuzAn;
        FAchsenkreuz->setChecked(FAchsenkreuzAn);
        FAxis->SetActive(FAchsenkreuzAn);
        FAxis->SetShowAxis(FAchsenkreuzAn);
    });
    FAxis->SetShowAxis(false);
    FAxis->SetActive(false);
    ShowDiagram();
}

void TForm321::DatenLaden()
{
    FVar = AntriebsVariable(FDoc, true);
    FX = FVar.X;
    FN = std::clamp(FDoc.Steuerung.Stellungen, 0, MaxStellungen);
    FKurven = 1;
    FFarbe[0] = qRgb(0, 0, 0);
    // Position i of the force table lands in curve slot i-1.
    for (int i = 1; i <= FN; ++i) FY[0][static_cast<size_t>(i - 1)] = FDoc.Kraefte.Antriebskraft[i];
}

void TForm321::MausBewegt(double X, double Y)
{
    FXWert->setText(QString::fromStdString(DiagrammZahl(X)));
    FXWert->adjustSize();
    FXEinheit->adjustSize();
    // Each unit follows its value's current width, so values with more digits do not run into it.
    FXEinheit->move(FXWert->x() + FXWert->width() + 4, 4);
    FYWert->setText(QString::fromStdString(DiagrammZahl(Y)));
    FYWert->adjustSize();
    FYEinheit->adjustSize();
    FYEinheit->move(FYWert->x() + FYWert->width() + 4, 4);
}

bool ShowAntriebskraftDiagram(QWidget *DocWindow, TGetriebeDaten &Doc, const TCustomXMLPreferences &Prefs)
{
    if (!DiagrammDatenGueltig(Doc) || !Doc.Kraefte.Definiert) return false;
    TForm321 f(DocWindow, Doc, Prefs);
    f.exec();
    return true;
}
