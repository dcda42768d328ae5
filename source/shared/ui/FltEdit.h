#pragma once
// Edit control for one floating-point value with bounds. Shows its value with FltToStr,
// reads typed text with StrToFlt; a refused or unreadable entry shows the previous value again.
// Typing is taken when the user leaves the edit or presses Return; text that comes any other way
// (pasted from the menu, dropped, set by assistive technology) is taken at once when it reads as a
// value within the bounds, so the value always follows what the edit shows. Return goes on to the
// dialog's default button unless OnVirtKeyReturn has a receiver; Escape always goes on to the dialog.
#include <QLineEdit>

enum TFltFormat { ff_Single, ff_Double };

class TFltEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(bool OnChangeEnabled READ OnChangeEnabled WRITE SetOnChangeEnabled)
    Q_PROPERTY(bool UpdateOnReturn READ UpdateOnReturn WRITE SetUpdateOnReturn)
public:
    explicit TFltEdit(QWidget *Parent = nullptr);
    ~TFltEdit() override;

    double Value() const { return FValue; }
    void SetValue(double V);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double V);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double V);
    TFltFormat FltFormat() const { return FFltFormat; }
    void SetFltFormat(TFltFormat F);
    // The value as text; setting it parses the text (an unreadable text keeps the value).
    QString Text() const { return text(); }
    void SetText(const QString &T);
    bool OnChangeEnabled() const { return FOnChangeEnabled; }
    void SetOnChangeEnabled(bool B) { FOnChangeEnabled = B; }
    bool UpdateOnReturn() const { return FUpdateOnReturn; }
    void SetUpdateOnReturn(bool B) { FUpdateOnReturn = B; }
    int Digits() const { return FDigits; }

    // Between BeginLoad and Loaded the setters store values as they come (building a form from
    // stored properties); Loaded then makes them consistent and shows the value.
    void BeginLoad() { FLoading = true; }
    void Loaded();

signals:
    // Value changed through the control (not on every keystroke).
    void OnChange(TFltEdit *Sender);
    void OnVirtKeyReturn(TFltEdit *Sender);
    void OnVirtKeyUp(TFltEdit *Sender);
    void OnVirtKeyDown(TFltEdit *Sender);

protected:
    void keyPressEvent(QKeyEvent *E) override;
    void keyReleaseEvent(QKeyEvent *E) override;
    void focusInEvent(QFocusEvent *E) override;
    void focusOutEvent(QFocusEvent *E) override;

private:
    void WriteText();
    void TakeText();
    void BoundChanged(double Bound);
    void FireChange();
    void Commit();
    bool HasReceiver(void (TFltEdit::*Signal)(TFltEdit *)) const;

    double FValue = 0;
    double FMinValue = -1.7e308;
    double FMaxValue = 1.7e308;
    TFltFormat FFltFormat = ff_Double;
    int FDigits = 15;
    bool FOnChangeEnabled = true;
    bool FUpdateOnReturn = true;
    bool FEditing = false;
    bool FExiting = false;
    bool FCreated = false;
    bool FLoading = false;
    // Set while the edit writes its own text and while a key is handled: those changes are not
    // taken at once.
    bool FWriting = false;
    bool FKeying = false;
};

// The character a float edit or a float grid column takes for a typed one, or 0 when dropped:
// "," becomes ".", "e" becomes "E"; then backspace, "+", "-", ".", digits and "E" pass.
char16_t FloatKeyChar(char16_t C);
// Keys that move, delete or only modify; a float edit and a grid cell pass them on unchanged
// (the float edit answers Up and Down itself first when someone listens to them).
bool IsEditingKey(int Key);
