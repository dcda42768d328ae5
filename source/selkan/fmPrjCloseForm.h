#pragma once
// "Projekt schließen": how a modified project ends. One window serves every document window.
#include "selkan/shell/ShellRegeln.h"

#include <QDialog>

namespace Ui { class TPrjCloseForm; }

class TPrjCloseForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrjCloseForm(QWidget *Parent = nullptr);
    ~TPrjCloseForm() override;
    // Abbruch when cancelled, NichtSpeichern "&Nicht speichern", Speichern "Datei &speichern",
    // SpeichernUnter "Datei speichern &unter ...".
    TSchliessAntwort Execute(const QString &Caption);
    Ui::TPrjCloseForm *ui() const { return FUi; }

private:
    Ui::TPrjCloseForm *FUi;
};
