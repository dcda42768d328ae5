#include "shared/ui/MenueTastatur.h"

#include "shared/MenueTasten.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {

const char *const FilterName = "bvkMenuBarKeys";

bool NurAlt(Qt::KeyboardModifiers M) { return !(M & ~(Qt::AltModifier | Qt::KeypadModifier)); }
bool Keine(Qt::KeyboardModifiers M) { return !(M & ~Qt::KeypadModifier); }

class TMenuBarKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *O, QEvent *E) override
    {
        switch (E->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A key reaches the filter once for its window object and once for every widget it is
            // passed on to; the widgets are enough.
            return O->isWidgetType() && Taste(static_cast<QWidget *>(O), static_cast<QKeyEvent *>(E));
        case QEvent::ShortcutOverride:
            // Comes before every key press, also before one that a shortcut then takes (Alt and a
            // menu's letter), which reaches no widget as a key press: Alt was not pressed alone.
            if (static_cast<QKeyEvent *>(E)->key() != Qt::Key_Alt) FTasten.Ereignis(TMenueTasten::AndereTaste);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            FTasten.Ereignis(TMenueTasten::Maus);
            return false;
        case QEvent::ApplicationDeactivate:
        case QEvent::WindowDeactivate:
            FTasten.Ereignis(TMenueTasten::Verlassen);
            return false;
        default:
            return false;
        }
    }

private:
    bool Taste(QWidget *W, QKeyEvent *K)
    {
        const bool Druck = K->type() == QEvent::KeyPress;
        bool Oeffnen = false;
        if (K->key() == Qt::Key_Alt) {
            if (K->isAutoRepeat()) return false;
            Oeffnen = FTasten.Ereignis(Druck ? TMenueTasten::AltDrueck : TMenueTasten::AltLos, !NurAlt(K->modifiers()));
        } else if (Druck) {
            Oeffnen = FTasten.Ereignis(K->key() == Qt::Key_F10 ? TMenueTasten::F10Drueck : TMenueTasten::AndereTaste,
                                       !Keine(K->modifiers()));
        }
        return Oeffnen && Ausfuehren(W->window());
    }

    // True when the key did something here (it goes no further then).
    static bool Ausfuehren(QWidget *Fenster)
    {
        if (qobject_cast<QMenu *>(Fenster)) {
            // An open menu: the key closes it, as it opened it.
            for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
            return true;
        }
        auto *Haupt = qobject_cast<QMainWindow *>(Fenster);
        auto *Leiste = Haupt ? qobject_cast<QMenuBar *>(Haupt->menuWidget()) : nullptr;
        if (!Leiste || !Leiste->isVisible() || Leiste->isNativeMenuBar()) return false;
        for (QAction *A : Leiste->actions())
            if (A->isVisible() && A->isEnabled() && A->menu()) {
                // Opened from the event loop: a menu opened while the key event is still being
                // delivered closes again at once.
                QPointer<QAction> Erste(A);
                QTimer::singleShot(0, Leiste, [Leiste, Erste] {
                    if (!Erste || !Leiste->isVisible() || QApplication::activePopupWidget()) return;
                    Leiste->setActiveAction(Erste);
                    // The menu opens with its first item active, so that Return runs it; Down
                    // picks it as the keyboard would (over separators and disabled items, without
                    // opening a submenu).
                    if (QMenu *M = Erste->menu(); M && M->isVisible() && !M->activeAction()) {
                        QKeyEvent Runter(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                        QCoreApplication::sendEvent(M, &Runter);
                    }
                });
                return true;
            }
        return false;
    }

    TMenueTasten FTasten;
};

} // namespace

void InstallMenuBarKeys(QApplication &App)
{
    if (App.findChild<TMenuBarKeys *>(QString::fromLatin1(FilterName), Qt::FindDirectChildrenOnly)) return;
    auto *F = new TMenuBarKeys(&App);
    F->setObjectName(QString::fromLatin1(FilterName));
    App.installEventFilter(F);
}
