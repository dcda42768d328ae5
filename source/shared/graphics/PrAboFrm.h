#pragma once
// Status window of a running printout: shows the stage of the job and lets the user cancel it.
// Each print cycle owns its own window; it is application-modal, so no second printout can be
// started from another window meanwhile.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class TPrAbortForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrAbortForm(QWidget *Owner);
    ~TPrAbortForm() override;
    void ShowDialog();
    void HideDialog();
    bool AbortRequested();
    void SetStatus(int Code);
    QString StatusText() const;
    QPushButton *AbortButton() const { return FAbortButton; }
    // What the "Abbruch" button does; tests call it directly.
    void RequestAbort() { FAbort = true; }

private:
    QPointer<QWidget> FOwner;
    QLabel *FStatus;
    QPushButton *FAbortButton;
    bool FAbort = false;
};
