#pragma once
// Close question of a modified formula project.
#include <QDialog>
#include <memory>

namespace Ui { class TPrjCloseForm1; }

// The answer of the question.
enum class TPrjSchliessAntwort : int {
    Abbruch = 0,         // the project stays open
    NichtSpeichern = 1,  // "&Nicht speichern"
    Speichern = 2,       // "Datei &speichern"
    SpeichernUnter = 3,  // "Datei speichern &unter ..."
};

class TPrjCloseForm1 : public QDialog
{
    Q_OBJECT
public:
    explicit TPrjCloseForm1(QWidget *Parent = nullptr);
    ~TPrjCloseForm1() override;
    TPrjSchliessAntwort Execute(const QString &Caption);
    Ui::TPrjCloseForm1 *Form() const { return FUi.get(); }

private:
    std::unique_ptr<Ui::TPrjCloseForm1> FUi;
};
