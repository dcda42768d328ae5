#include "shared/ui/Tools1Ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QWidget *DialogOwner()
{
    QWidget *W = QApplication::activeModalWidget();
    if (!W)
        W = QApplication::activeWindow();
    return W;
}

int ShowBox(QMessageBox::Icon Icon, const QString &Caption, const QString &Text, bool YesNo, bool YesDefault = false)
{
    QMessageBox Box(Icon, Caption, Text, QMessageBox::NoButton, DialogOwner());
    if (YesNo) {
        QPushButton *Yes = Box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        QPushButton *No = Box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
        Box.setDefaultButton(YesDefault ? Yes : No);
        Box.setEscapeButton(No);
    } else {
        Box.setDefaultButton(Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    }
    Box.exec();
    return Box.buttonRole(Box.clickedButton());
}

} // namespace

void ErrorMessage(const QString &Text)
{
    if (!Text.isEmpty())
        ShowBox(QMessageBox::Critical, QStringLiteral("Fehler"), Text, false);
}

void InfoMessage(const QString &Text)
{
    if (!Text.isEmpty())
        ShowBox(QMessageBox::Information, QStringLiteral("Information"), Text, false);
}

bool ConfirmYesNo(const QString &Text, bool YesDefault)
{
    if (Text.isEmpty())
        return false;
    return ShowBox(QMessageBox::Question, QStringLiteral("Bestätigen"), Text, true, YesDefault) == QMessageBox::YesRole;
}

bool WarningYesNo(const QString &Text)
{
    if (Text.isEmpty())
        return false;
    return ShowBox(QMessageBox::Warning, QStringLiteral("Warnung"), Text, true) == QMessageBox::YesRole;
}

bool GetMaximizedSize(int &Width, int &Height)
{
    const QScreen *Screen = QGuiApplication::primaryScreen();
    if (!Screen) {
        Width = 640;
        Height = 480;
        return false;
    }
    const QSize Size = Screen->availableGeometry().size();
    const int Edge = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    Width = Size.width() - 2 * Edge;
    Height = Size.height() - 2 * Edge;
    return true;
}

void FitFormToWorkArea(QWidget *Form)
{
    if (!Form)
        return;
    int W = 0, H = 0;
    GetMaximizedSize(W, H);
    Form->setWindowState(Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    Form->move(0, 0);
    Form->resize(W, H);
}

void ShowFormRestored(QWidget *Form)
{
    if (!Form)
        return;
    if (Form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        Form->setWindowState(Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    Form->show();
}

QString FitText(const QFontMetrics &Metrics, const QString &Text, int Width)
{
    // elidedText measures finer than horizontalAdvance rounds: a text in its own rounded width
    // would lose its middle.
    return Metrics.horizontalAdvance(Text) <= Width ? Text : Metrics.elidedText(Text, Qt::ElideMiddle, Width);
}
