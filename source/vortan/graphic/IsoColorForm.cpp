/*
 * Fills the legend dialog once, at construction. For each colour step K, the swatch gets the step
 * colour as its window background and the label gets the value text for Min, Max and Alpha. Both
 * widgets are looked up by object name.
 */
#include "vortan/graphic/IsoColorForm.h"

#include "ui_IsoColorForm.h"
#include "vortan/graphic/IsoLegend.h"

#include <QLabel>

TIsoColorForm::TIsoColorForm(QWidget *Owner, double Min, double Max, double Alpha)
    : QDialog(Owner), FUi(std::make_unique<Ui::TIsoColorForm>())
{
    FUi->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    for (int K = 1; K <= kIsoLegendSteps; ++K) {
        const TIsoColor C = IsoLegendColor(K);
        QLabel *S = Swatch(K);
        QPalette P = S->palette();
        P.setColor(QPalette::Window, QColor(IsoColorRed(C), IsoColorGreen(C), IsoColorBlue(C)));
        S->setPalette(P);
        S->setAccessibleName(QStringLiteral("Farbstufe %1").arg(K));
        ValueLabel(K)->setText(QString::fromStdString(IsoLegendText(Min, Max, Alpha, K)));
    }
    adjustSize();
}

TIsoColorForm::~TIsoColorForm() = default;

QLabel *TIsoColorForm::Swatch(int K) const
{
    // findChild returns null when no child carries that name.
    return findChild<QLabel *>(QStringLiteral("Swatch%1").arg(K));
}

QLabel *TIsoColorForm::ValueLabel(int K) const
{
    return findChild<QLabel *>(QStringLiteral("Label%1").arg(K));
}
