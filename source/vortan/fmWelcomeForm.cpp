/*
 * Shows a frameless picture dialog that accepts itself after 1.5 s or when the picture is clicked.
 * The constructor sizes the dialog to the picture and installs the dialog as event filter on both
 * the picture and the main window. showEvent and the main window's moves and resizes both lead to
 * Centre, so the dialog stays over the main window until it closes.
 */
#include "vortan/fmWelcomeForm.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

// Q_INIT_RESOURCE registers the compiled "vortan" resource so that ":/vortan/welcome.png" can be
// loaded; the macro cannot stand inside a namespace, hence this free function.
static void InitVortanResources() { Q_INIT_RESOURCE(vortan); }

void WelcomePlace(int MainLeft, int MainTop, int MainW, int MainH, int W, int H, int &Left, int &Top)
{
    // Example: main window 1000 x 700 at (100, 50), dialog 400 x 300: DX = 600, DY = 400, so the
    // corner is (400, 250); a dialog 1200 wide gives DX < 0 and Left = 100.
    const int DX = MainW - W, DY = MainH - H;
    Left = DX < 0 ? MainLeft : MainLeft + DX / 2;
    Top = DY < 0 ? MainTop : MainTop + DY / 2;
}

TWelcomeForm::TWelcomeForm(QWidget *Main)
    : QDialog(Main, Qt::Dialog | Qt::FramelessWindowHint), FMain(Main), FPicture(new QLabel(this))
{
    InitVortanResources();
    setWindowTitle(QStringLiteral("Willkommen"));
    const QPixmap P(QStringLiteral(":/vortan/welcome.png"));
    FPicture->setPixmap(P);
    FPicture->setGeometry(0, 0, P.width(), P.height());
    FPicture->installEventFilter(this);
    setFixedSize(P.size());
    // A main window just shown maximised takes its size only when the window manager has
    // maximised it, which may come after this window is shown: it follows the main window.
    if (FMain)
        FMain->installEventFilter(this);
    // The timer is bound to this dialog, so it is dropped if the dialog is destroyed first.
    QTimer::singleShot(1500, this, &QDialog::accept);
}

void TWelcomeForm::Centre()
{
    if (!FMain) return;
    const QRect G = FMain->frameGeometry();
    int Left = 0, Top = 0;
    WelcomePlace(G.left(), G.top(), G.width(), G.height(), width(), height(), Left, Top);
    move(Left, Top);
}

void TWelcomeForm::showEvent(QShowEvent *Event)
{
    Centre();
    QDialog::showEvent(Event);
}

bool TWelcomeForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FPicture && Event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    // Events of the main window are only observed: they always go on to the base filter unchanged.
    if (Watched == FMain && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move)) Centre();
    return QDialog::eventFilter(Watched, Event);
}
