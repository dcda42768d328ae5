#include "vortan/fmWelcomeForm.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

static void InitVortanResources() { Q_INIT_RESOURCE(vortan); }

TWelcomeForm::TWelcomeForm(QWidget *Main)
    : QDialog(Main, Qt::Dialog | Qt::FramelessWindowHint), FPicture(new QLabel(this))
{
    InitVortanResources();
    setWindowTitle(QStringLiteral("Willkommen"));
    const QPixmap P(QStringLiteral(":/vortan/welcome.png"));
    FPicture->setPixmap(P);
    FPicture->setGeometry(0, 0, P.width(), P.height());
    FPicture->installEventFilter(this);
    setFixedSize(P.size());
    if (Main) {
        const QRect G = Main->frameGeometry();
        const int DX = G.width() - width(), DY = G.height() - height();
        move(DX < 0 ? G.left() : G.left() + DX / 2, DY < 0 ? G.top() : G.top() + DY / 2);
    }
    QTimer::singleShot(1500, this, &QDialog::accept);
}

bool TWelcomeForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FPicture && Event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}
