#pragma once
// The lock window of an external optimisation: shown modally over the main program while the
// workbench works on a document, it brings the workbench to the front and offers the abort.
#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TSelkanLockedForm;
}
class QTimer;

class TSelkanLockedForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelkanLockedForm(QWidget *Owner);
    ~TSelkanLockedForm() override;

    // Brings the workbench to the front: on show, on "Zu Vortan wechseln" and once from the timer.
    std::function<void()> OnBringVortanToFront;
    // Asked before every close ("Abbrechen", Escape, the window's close box); true allows it.
    std::function<bool()> OnCloseQuery;

    QTimer *BringToFrontTimer() const { return FTimer; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *E) override;
    void closeEvent(QCloseEvent *E) override;

private:
    bool CloseQuery();
    void BringVortanToFront();

    std::unique_ptr<Ui::TSelkanLockedForm> FUi;
    QTimer *FTimer;
};
