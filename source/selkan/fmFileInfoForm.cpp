/*
 * Edits the author and notes 1 to 5 of a TDateiInfo in six line edits. ShowFileInfoDialog maps
 * each edit to one of those strings and fills the edits. After OK it writes back every edit, cut
 * to MaxDateiInfoLaenge characters, and reports Changed only when a stored string really differs.
 * The event filter lets the Up and Down keys cycle the focus through the edits.
 */
#include "selkan/fmFileInfoForm.h"

#include "selkan/engine/GetriebeDaten.h"
#include "ui_fmFileInfoForm.h"

#include <QKeyEvent>

TFileInfoForm::TFileInfoForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TFileInfoForm)
{
    FUi->setupUi(this);
    FEdits = {FUi->edBearbeiter, FUi->edVermerk1, FUi->edVermerk2, FUi->edVermerk3, FUi->edVermerk4, FUi->edVermerk5};
    for (QLineEdit *e : FEdits) e->installEventFilter(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

TFileInfoForm::~TFileInfoForm() { delete FUi; }

// Up and down move between the edits, wrapping around.
bool TFileInfoForm::eventFilter(QObject *O, QEvent *E)
{
    if (E->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(E)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            for (size_t i = 0; i < FEdits.size(); ++i) {
                if (FEdits[i] != O) continue;
                const size_t n = FEdits.size();
                // Adding n before subtracting keeps the unsigned index from going below zero. With
                // n = 6, Up from 0 gives (0 + 5) % 6 = 5, and Down from 5 gives 0.
                FEdits[k == Qt::Key_Down ? (i + 1) % n : (i + n - 1) % n]->setFocus();
                // Returning true consumes the key, so the edit itself never handles it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(O, E);
}

void ShowFileInfoDialog(QWidget *DocForm, bool &Ok, bool &Changed, TDateiInfo *Info)
{
    Ok = Changed = false;
    TFileInfoForm f(DocForm);
    std::array<std::string *, 6> s{};
    // Vermerk[0] is not used; the five notes are indices 1 to 5.
    if (Info) s = {&Info->Bearbeiter, &Info->Vermerk[1], &Info->Vermerk[2], &Info->Vermerk[3], &Info->Vermerk[4], &Info->Vermerk[5]};
    for (size_t i = 0; i < 6; ++i) f.Edits()[i]->setText(s[i] ? QString::fromStdString(*s[i]) : QString());
    if (f.exec() != QDialog::Accepted) return;
    Ok = true;
    // With a null Info, OK still sets Ok, but Changed stays false.
    if (!Info) return;
    for (size_t i = 0; i < 6; ++i) {
        // The text is cut in QString units before it is converted to UTF-8.
        const std::string t = f.Edits()[i]->text().left(MaxDateiInfoLaenge).toStdString();
        // Text that was cut back to the stored value counts as unchanged.
        if (t != *s[i]) {
            *s[i] = t;
            Changed = true;
        }
    }
}
