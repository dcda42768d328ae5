/*
 * Edits the lower and upper bound of one variable in a modal dialog. CheckBoundsText holds the
 * validation, and OkClicked turns its result into a message and a focused field. The accepted
 * values are kept in FLower and FUpper, which ShowEditBoundsForm hands back only on OK. An event
 * filter on both edits runs typed characters through FloatKeyChar before they reach the field.
 */
#include "vortan/fmEditBounds.h"

#include "ui_fmEditBounds.h"

#include "shared/FlEditCo.h"
#include "shared/ui/FltEdit.h"
#include "shared/ui/Tools1Ui.h"

#include <QKeyEvent>

#include <cmath>

TBoundsCheck CheckBoundsText(const std::string &LowerText, const std::string &UpperText, double &Lower, double &Upper)
{
    // A text that does not read is refused; the parser's leftover is never taken.
    if (!StrToFlt(LowerText, Lower)) return TBoundsCheck::LowerNotNumber;
    // The checks run in order and the first failure is reported: lower text, upper text, order,
    // then distance.
    if (!StrToFlt(UpperText, Upper)) return TBoundsCheck::UpperNotNumber;
    // Equal bounds pass this test and are refused as TooClose below.
    if (Lower > Upper) return TBoundsCheck::LowerAboveUpper;
    // 1 and 1.000001 lie 1e-6 apart as typed, a hair less in binary: that pair is accepted.
    if (std::fabs(Lower - Upper) < 1e-6 - 1e-15) return TBoundsCheck::TooClose;
    // Only a pair at least about 1e-6 apart gets here. For example, 2 and 2.0000005 are refused,
    // and so are equal bounds.
    return TBoundsCheck::Ok;
}

TEditBoundsForm::TEditBoundsForm(QWidget *Owner, int Index, const QString &Name, double Lower, double Upper)
    : QDialog(Owner), ui(std::make_unique<Ui::TEditBoundsForm>()), FIndex(Index), FLower(Lower), FUpper(Upper)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->edtName->setText(Name);
    ui->edtLower->setText(QString::fromStdString(FltToStr(Lower, 15)));
    ui->edtUpper->setText(QString::fromStdString(FltToStr(Upper, 15)));
    ui->edtLower->installEventFilter(this);
    ui->edtUpper->installEventFilter(this);
    ui->edtLower->setFocus();
    connect(ui->btnOK, &QPushButton::clicked, this, &TEditBoundsForm::OkClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TEditBoundsForm::~TEditBoundsForm() = default;

bool TEditBoundsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only key presses in the two bound edits are filtered; everything else goes to the default
    // handling.
    if (Event->type() == QEvent::KeyPress && (Watched == ui->edtLower || Watched == ui->edtUpper)) {
        auto *K = static_cast<QKeyEvent *>(Event);
        const QString T = K->text();
        // Control keys and multi-character input pass unchanged.
        if (T.size() == 1 && T.at(0).unicode() >= 32) {
            const char16_t C = FloatKeyChar(T.at(0).unicode());
            // When FloatKeyChar returns 0 the key is dropped. When it returns a different
            // character, that character is inserted instead and the typed key is consumed.
            if (C == 0) return true;
            if (C != T.at(0).unicode()) {
                static_cast<QLineEdit *>(Watched)->insert(QString(QChar(C)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TEditBoundsForm::OkClicked()
{
    try {
        double Lo = 0, Up = 0;
        // The variable's label for the messages, such as "X[3]" for index 3.
        const QString Dots = QStringLiteral("X[%1]").arg(FIndex);
        switch (CheckBoundsText(ui->edtLower->text().toStdString(), ui->edtUpper->text().toStdString(), Lo, Up)) {
        case TBoundsCheck::LowerNotNumber:
            ErrorMessage(QStringLiteral("Überprüfen Sie die Eingabe für den Wert Untere Schranke!"));
            ui->edtLower->setFocus();
            ui->edtLower->selectAll();
            return;
        case TBoundsCheck::UpperNotNumber:
            ErrorMessage(QStringLiteral("Überprüfen Sie die Eingabe für den Wert Obere Schranke!"));
            ui->edtUpper->setFocus();
            ui->edtUpper->selectAll();
            return;
        case TBoundsCheck::LowerAboveUpper:
            ErrorMessage(QStringLiteral("Die Bedingung %1.min < %1.max ist nicht erfüllt.\r\nÜberprüfen Sie die Werte für "
                                        "untere und obere Schranke!")
                             .arg(Dots));
            return;
        case TBoundsCheck::TooClose:
            ErrorMessage(QStringLiteral("Die Bedingung %1.min <> %1.max ist nicht erfüllt.\r\nÜberprüfen Sie die Werte "
                                        "für untere und obere Schranke!")
                             .arg(Dots));
            return;
        case TBoundsCheck::Ok: break;
        }
        // The stored bounds change only after every check has passed.
        FLower = Lo;
        FUpper = Up;
        accept();
    } catch (...) {
        // The dialog stays open.
    }
}

bool ShowEditBoundsForm(QWidget *Owner, int Index, const QString &Name, double &Lower, double &Upper)
{
    TEditBoundsForm Form(Owner, Index, Name, Lower, Upper);
    // On cancel the caller's bounds stay as they were.
    if (Form.exec() != QDialog::Accepted) return false;
    Lower = Form.Lower();
    Upper = Form.Upper();
    return true;
}
