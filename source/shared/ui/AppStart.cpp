#include "shared/ui/AppStart.h"

#include "shared/ui/MenueTastatur.h"
#include "shared/ui/ProgrammSymbole.h"
#include "shared/ui/SknAppStartUtils.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <clocale>

namespace {

// Widens every dialog as it is first shown, before it centres itself over its owner.
class TCaptionWidthFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
            auto *D = qobject_cast<QDialog *>(Watched);
            // A message box sizes itself in its own show handling; their captions are short.
            if (D && D->isWindow() && !qobject_cast<QMessageBox *>(D)) WidenForCaption(*D);
        }
        return false;
    }
};

// Title bars use a bold and often larger font than the dialog (a fifth more is allowed for);
// the icon and the three buttons of the frame take about 110 pixels.
QFontMetrics CaptionMetrics()
{
    QFont F = QApplication::font();
    F.setBold(true);
    return QFontMetrics(F);
}

} // namespace

int CaptionWidth(const QString &Caption) { return CaptionMetrics().horizontalAdvance(Caption) * 6 / 5 + 110; }

QString ElideCaption(const QString &Caption, int Width)
{
    return CaptionMetrics().elidedText(Caption, Qt::ElideMiddle, std::max(0, (Width - 110) * 5 / 6));
}

void WidenForCaption(QWidget &Window)
{
    const int Needed = CaptionWidth(Window.windowTitle());
    if (Window.width() >= Needed || Window.property("bvkCaptionWidth").toInt() >= Needed) return;
    Window.setProperty("bvkCaptionWidth", Needed);
    // A layout, fixed-size ones included, is given a minimum width; it sizes the window again.
    if (QLayout *L = Window.layout()) {
        const QMargins M = L->contentsMargins();
        const int Innen = Needed - M.left() - M.right();
        auto *B = qobject_cast<QBoxLayout *>(L);
        if (B && (B->direction() == QBoxLayout::TopToBottom || B->direction() == QBoxLayout::BottomToTop))
            B->addStrut(Innen);
        else if (auto *G = qobject_cast<QGridLayout *>(L))
            G->addItem(new QSpacerItem(Innen, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), G->rowCount(), 0, 1, -1);
        L->activate();
    }
    if (Window.width() < Needed && Window.maximumWidth() >= Needed) Window.resize(Needed, Window.height());
}

void InitBvkApplication(const QString &ApplicationName)
{
    QCoreApplication::setOrganizationName(QStringLiteral("BVK"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("bvk.org"));
    QCoreApplication::setApplicationName(ApplicationName);
    std::setlocale(LC_NUMERIC, "C");
    // xdg-open runs detached and cannot tell us that nothing opens a document: ask first.
    SetDocumentAppLookup(DesktopOpensDocument);
    if (auto *App = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setWindowIcon(ProgrammSymbol(ApplicationName));
        // The programs speak German whatever the desktop's language: Qt's own dialogs too.
        auto *Qt = new QTranslator(App);
        if (Qt->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(Qt);
        App->installEventFilter(new TCaptionWidthFilter(App));
        InstallMenuBarKeys(*App);
    }
}

int RunBvkApplication(std::function<void()> Start)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(Start));
    return QCoreApplication::exec();
}
