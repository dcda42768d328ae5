/*
 * Input handling of the clamping spin box: text is limited to at most MaxChars digits, parsed as a
 * 64-bit number and clamped into the range, and keys drive stepping and the dialog's signals.
 */
#include "vortan/ClampSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

TClampSpinBox::TClampSpinBox(QWidget *Parent) : QSpinBox(Parent) {}

QValidator::State TClampSpinBox::validate(QString &Text, int &) const
{
    // Empty text is Intermediate, so the field can be cleared and retyped.
    if (Text.isEmpty()) return QValidator::Intermediate;
    if (Text.size() > MaxChars) return QValidator::Invalid;
    for (QChar C : Text)
        if (!C.isDigit()) return QValidator::Invalid;
    return QValidator::Acceptable;
}

int TClampSpinBox::valueFromText(const QString &Text) const
{
    bool Ok = false;
    // Parsed as long long and clamped, so with maximum 100 an entry of 9999999 becomes 100 instead
    // of being rejected.
    const long long V = Text.toLongLong(&Ok);
    // Text that does not parse keeps the current value.
    if (!Ok) return value();
    return int(std::clamp<long long>(V, minimum(), maximum()));
}

void TClampSpinBox::keyPressEvent(QKeyEvent *E)
{
    switch (E->key()) {
    case Qt::Key_Escape: emit EscapePressed(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        interpretText();
        emit EnterPressed();
        return;
    // Plus and minus are caught here, and validate rejects them, so they never reach the text.
    case Qt::Key_Plus:
        interpretText();
        if (value() < maximum()) setValue(value() + 1);
        selectAll();
        return;
    case Qt::Key_Minus:
        interpretText();
        if (value() > minimum()) setValue(value() - 1);
        return;
    default: QSpinBox::keyPressEvent(E);
    }
}
