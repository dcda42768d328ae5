/*
 * Implements the float edit. The value lives in FValue, and WriteText is the only place that puts
 * it into the line edit; it sets FWriting so the textChanged handler ignores the change. Text
 * reaches the value three ways: TakeText for text changed outside a key press, Commit on focus out
 * or Return, and SetText or SetValue from code. Each of these checks the bounds, and only a
 * changed value fires OnChange. The bound and format setters keep min ≤ max and clamp the value,
 * except between BeginLoad and Loaded, where they only store. Key presses are filtered so that
 * only characters FloatKeyChar lets through reach QLineEdit.
 */
#include "shared/ui/FltEdit.h"

#include "shared/FlEditCo.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QScopedValueRollback>

namespace {

constexpr double SingleRange = 3.4e38;
constexpr double DoubleRange = 1.7e308;

// True for values past the single range in either direction; a bound such as 1e39 makes a
// single-format edit switch to double format.
bool OutsideSingle(double V)
{
    return V < -SingleRange || V > SingleRange;
}

} // namespace

// The keys listed move the cursor, delete, or are bare modifiers; every other key, Escape and
// Return included, counts as not editing.
bool IsEditingKey(int Key)
{
    switch (Key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return true;
    default:
        return false;
    }
}

// The mapping runs before the check, so "," and "e" are tested as "." and "E"; 8 is the backspace
// character. For example "5" returns "5", "," returns "." and "x" returns 0.
char16_t FloatKeyChar(char16_t C)
{
    if (C == u',')
        C = u'.';
    else if (C == u'e')
        C = u'E';
    if (C == 8 || C == u'+' || C == u'-' || C == u'.' || C == u'E' || (C >= u'0' && C <= u'9'))
        return C;
    return 0;
}

// WriteText runs before FCreated is set, so showing the initial 0 fires no OnChange. The lambda
// takes only changes that are not the edit's own writes, are not made while a key is handled, and
// do not happen during loading.
TFltEdit::TFltEdit(QWidget *Parent) : QLineEdit(Parent)
{
    // The same 31-character limit as the cut in WriteText.
    setMaxLength(31);
    WriteText();
    FCreated = true;
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!FWriting && !FKeying && !FLoading) TakeText();
    });
}

TFltEdit::~TFltEdit()
{
    FCreated = false;
}

// Asks Qt whether the signal has any connection; keyPressEvent uses this to decide whether Return,
// Up and Down stay with the edit.
bool TFltEdit::HasReceiver(void (TFltEdit::*Signal)(TFltEdit *)) const
{
    return isSignalConnected(QMetaMethod::fromSignal(Signal));
}

void TFltEdit::WriteText()
{
    // FWriting is true only for the rest of this call, so the textChanged emitted by setText never
    // reaches TakeText.
    const QScopedValueRollback<bool> Writing(FWriting, true);
    QLineEdit::setText(QString::fromStdString(FltToStr(FValue, FDigits)).left(31));
    // While focus is leaving, the rewritten text is not selected.
    if (hasFocus() && !FExiting)
        selectAll();
}

void TFltEdit::FireChange()
{
    // OnChange stays silent until the constructor has finished, and whenever OnChangeEnabled is
    // off.
    if (FCreated && FOnChangeEnabled)
        emit OnChange(this);
}

void TFltEdit::SetValue(double V)
{
    // During loading the value is stored without checks; Loaded clamps it later.
    if (FLoading) {
        FValue = V;
        return;
    }
    // An equal value, or one outside [min, max], is ignored, and NaN fails the negated range test
    // too. The text is not touched here; SetText and Commit rewrite it to the kept value.
    if (V == FValue || !(V >= FMinValue && V <= FMaxValue))
        return;
    FValue = V;
    WriteText();
    FireChange();
}

void TFltEdit::SetMinValue(double V)
{
    if (V == FMinValue)
        return;
    FMinValue = V;
    if (FLoading)
        return;
    // Raising min above max drags max along: min 10 with max 5 leaves both at 10.
    if (FMinValue > FMaxValue)
        FMaxValue = FMinValue;
    BoundChanged(V);
}

void TFltEdit::SetMaxValue(double V)
{
    if (V == FMaxValue)
        return;
    FMaxValue = V;
    if (FLoading)
        return;
    if (FMaxValue < FMinValue)
        FMinValue = FMaxValue;
    BoundChanged(V);
}

// Brings the value into the new bounds; a bound beyond the single range needs double format.
void TFltEdit::BoundChanged(double Bound)
{
    // Example: value 20 and a new max of 10 give value 10, rewritten text and one OnChange. A max
    // of 1e39 in single format switches to double with 15 digits and rewrites the text, without
    // firing.
    bool Clamped = false, Rewrite = false;
    if (FValue < FMinValue || FValue > FMaxValue) {
        FValue = FValue < FMinValue ? FMinValue : FMaxValue;
        Clamped = Rewrite = true;
    }
    if (FFltFormat == ff_Single && OutsideSingle(Bound)) {
        FFltFormat = ff_Double;
        FDigits = 15;
        Rewrite = true;
    }
    if (Rewrite)
        WriteText();
    if (Clamped)
        FireChange();
}

void TFltEdit::SetFltFormat(TFltFormat F)
{
    if (F == FFltFormat)
        return;
    FFltFormat = F;
    FDigits = F == ff_Single ? 7 : 15;
    if (FLoading)
        return;
    // Changing the format resets both bounds to that format's full range, so narrower bounds set
    // earlier do not survive; the value is then clamped into the new range.
    const double Range = F == ff_Single ? SingleRange : DoubleRange;
    FMinValue = -Range;
    FMaxValue = Range;
    bool Clamped = false;
    if (FValue < FMinValue) {
        FValue = FMinValue;
        Clamped = true;
    } else if (FValue > FMaxValue) {
        FValue = FMaxValue;
        Clamped = true;
    }
    WriteText();
    if (Clamped)
        FireChange();
}

// The format is widened first, then the bounds are swapped into order, then the value is clamped
// between them.
void TFltEdit::Loaded()
{
    FLoading = false;
    if (FFltFormat == ff_Single && (OutsideSingle(FMinValue) || OutsideSingle(FMaxValue))) {
        FFltFormat = ff_Double;
        FDigits = 15;
    }
    if (FMinValue > FMaxValue)
        std::swap(FMinValue, FMaxValue);
    if (FValue < FMinValue)
        FValue = FMinValue;
    if (FValue > FMaxValue)
        FValue = FMaxValue;
    WriteText();
    // Only a non-zero value reports a change, so a form loaded at the default 0 fires nothing.
    if (FValue != 0)
        FireChange();
}

// A readable text goes through SetValue's checks. The text is rewritten afterwards in every case,
// so a refused or unreadable text shows the current value instead.
void TFltEdit::SetText(const QString &T)
{
    double V = 0;
    if (StrToFlt(T.toStdString(), V))
        SetValue(V);
    WriteText();
}

// The text stays as it came (a screen reader may go on inserting characters); leaving the edit
// shows the value in its own form.
void TFltEdit::TakeText()
{
    double V = 0;
    // An unreadable or out-of-bounds text stays on screen as typed and the value keeps its old
    // number; Commit rewrites the text later.
    if (!StrToFlt(text().toStdString(), V) || !(V >= FMinValue && V <= FMaxValue) || V == FValue)
        return;
    FValue = V;
    FireChange();
}

void TFltEdit::Commit()
{
    // FEditing is set only while focus is inside, so Commit does nothing for an edit that never
    // had focus.
    if (!FEditing)
        return;
    double V = 0;
    if (StrToFlt(text().toStdString(), V))
        SetValue(V);
    WriteText();
}

void TFltEdit::focusInEvent(QFocusEvent *E)
{
    FEditing = true;
    QLineEdit::focusInEvent(E);
}

void TFltEdit::focusOutEvent(QFocusEvent *E)
{
    // FExiting keeps WriteText from selecting the text. FEditing is cleared only after Commit,
    // because Commit does nothing without it.
    FExiting = true;
    Commit();
    FEditing = false;
    FExiting = false;
    QLineEdit::focusOutEvent(E);
}

void TFltEdit::keyPressEvent(QKeyEvent *E)
{
    // FKeying covers the whole handler, so a text change QLineEdit makes for this key is not taken
    // at once; it waits for Commit.
    const QScopedValueRollback<bool> Keying(FKeying, true);
    // Before focus arrives, or while the edit is not yet created, keys pass straight to QLineEdit.
    if (!FEditing || !FCreated) {
        QLineEdit::keyPressEvent(E);
        return;
    }
    const int Key = E->key();
    // Escape is the dialog's: its "Abbruch".
    if (Key == Qt::Key_Escape) {
        E->ignore();
        return;
    }
    // Return commits; it stays with the edit only when someone answers it (moving on to the next
    // field), otherwise it goes on to the dialog's default button.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (FUpdateOnReturn)
            Commit();
        if (HasReceiver(&TFltEdit::OnVirtKeyReturn)) {
            E->accept();
            emit OnVirtKeyReturn(this);
        } else {
            E->ignore();
        }
        return;
    }
    if (Key == Qt::Key_Up || Key == Qt::Key_Down) {
        const auto Signal = Key == Qt::Key_Up ? &TFltEdit::OnVirtKeyUp : &TFltEdit::OnVirtKeyDown;
        if (HasReceiver(Signal)) {
            E->accept();
            emit(this->*Signal)(this);
        } else {
            QLineEdit::keyPressEvent(E);
        }
        return;
    }
    const QString Typed = E->text();
    const bool Control = E->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Keys that carry no text, such as function keys, pass through unless Ctrl or Meta is held.
    if (IsEditingKey(Key) || (Typed.isEmpty() && !Control)) {
        QLineEdit::keyPressEvent(E);
        return;
    }
    // Selecting changes no text, so Ctrl+A works as in every other field.
    if (E->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(E);
        return;
    }
    // Typed characters: copy, paste, cut, undo and every other control character are dropped.
    E->accept();
    // With Ctrl or Meta held, or with more than one character, the key is swallowed.
    if (Control || Typed.size() != 1)
        return;
    const char16_t Mapped = FloatKeyChar(Typed.at(0).unicode());
    if (Mapped == 0)
        return;
    // A new event carries the mapped character, so QLineEdit inserts "." for a typed ",".
    QKeyEvent Replaced(QEvent::KeyPress, Key, E->modifiers(), QString(QChar(Mapped)), E->isAutoRepeat());
    QLineEdit::keyPressEvent(&Replaced);
}

void TFltEdit::keyReleaseEvent(QKeyEvent *E)
{
    // Return and Enter releases are always swallowed here; Up and Down releases only when someone
    // listens to them, matching the press handler.
    if (FEditing && FCreated) {
        const int Key = E->key();
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter
            || (Key == Qt::Key_Up && HasReceiver(&TFltEdit::OnVirtKeyUp))
            || (Key == Qt::Key_Down && HasReceiver(&TFltEdit::OnVirtKeyDown))) {
            E->accept();
            return;
        }
    }
    QLineEdit::keyReleaseEvent(E);
}
