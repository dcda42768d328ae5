#include "shared/ui/Tools1Ui.h"

#include "shared/Tools1.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMargins>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

namespace {

// The client rectangle that puts the form's frame at the work area's corner with the size of a
// maximised window. The margins come from the window system each time: they change with the
// window's state (a maximised window has no side borders).
QRect ClientRectInWorkArea(const QWidget *Form)
{
    int W = 0, H = 0;
    GetMaximizedSize(W, H);
    const QScreen *Screen = QGuiApplication::primaryScreen();
    const QPoint Corner = Screen ? Screen->availableGeometry().topLeft() : QPoint();
    QMargins F;
    if (const QWindow *Win = Form->windowHandle())
        F = Win->frameMargins();
    const TWindowRect R = ClientRectInFrame(Corner.x(), Corner.y(), W, H, {F.left(), F.top(), F.right(), F.bottom()});
    return QRect(R.Left, R.Top, R.Width, R.Height);
}

// A window that leaves the maximised state is framed anew by the window manager after the
// placement was asked for, with other margins (a maximised window has no side borders): once
// the new margins are there, the window is placed once more. A window whose margins stay as they
// were is left alone, also when the user moves it meanwhile.
class TFitAgain : public QObject {
public:
    TFitAgain(QWidget *Form, QWindow *Window) : QObject(Form), FForm(Form), FWindow(Window), FMargins(Window->frameMargins())
    {
        Window->installEventFilter(this);
        QTimer::singleShot(5000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *O, QEvent *) override
    {
        if (O == FWindow && !FDone && FWindow->frameMargins() != FMargins) {
            FDone = true;
            FForm->setGeometry(ClientRectInWorkArea(FForm));
            deleteLater();
        }
        return false;
    }

private:
    QWidget *FForm;
    QWindow *FWindow;
    const QMargins FMargins;
    bool FDone = false;
};

} // namespace

void FitFormToWorkArea(QWidget *Form)
{
    if (!Form)
        return;
    const bool Normal = !(Form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    Form->setWindowState(Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // The size is the frame's: the client is smaller by the window manager's decoration, so that
    // the title bar and the status bar both stay on the screen.
    Form->setGeometry(ClientRectInWorkArea(Form));
    if (!Normal && Form->isVisible() && Form->windowHandle())
        new TFitAgain(Form, Form->windowHandle());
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
