#pragma once
// Start of the main program: single instance, settings, main window, command line.
#include <QObject>
#include <QPointer>

class QApplication;
class TSelkanMainForm;

// The application object exported at /Application; the automation interfaces attach here.
class TSelkanApplication : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    TSelkanMainForm *MainForm() const;
    void SetMainForm(TSelkanMainForm *F);

private:
    QPointer<QObject> FMainForm;
};

int SelkanMain(QApplication &App);
