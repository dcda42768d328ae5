/*
 * Paints a welcome picture once into a pixmap, a vertical gradient with the program name and a
 * subtitle. It then shows that picture as a frameless dialog centred over the main window, which
 * accepts itself after 1.5 s or on any mouse press.
 */
#include "selkan/fmWelcomeForm.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

TWelcomeForm::TWelcomeForm(QWidget *MainWindow) : QDialog(MainWindow, Qt::FramelessWindowHint | Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Willkommen"));
    FBild = QPixmap(258, 159);
    {
        QPainter p(&FBild);
        QLinearGradient g(0, 0, 0, 159);
        g.setColorAt(0, QColor(0, 40, 110));
        g.setColorAt(1, QColor(70, 130, 200));
        p.fillRect(FBild.rect(), g);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(26);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 20, 258, 70), Qt::AlignCenter, QStringLiteral("SELKAN"));
        f.setPointSize(9);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(0, 90, 258, 50), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Analyse und Synthese\nebener Koppelgetriebe"));
    }
    // The dialog takes exactly the pixmap's size, so paintEvent covers all of it with one
    // drawPixmap.
    setFixedSize(FBild.size());
    if (MainWindow) {
        const QRect m = MainWindow->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
    }
    // The timer is tied to this dialog as its context object, so it is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(1500, this, &QDialog::accept);
}

void TWelcomeForm::mousePressEvent(QMouseEvent *) { accept(); }

void TWelcomeForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, FBild);
}
