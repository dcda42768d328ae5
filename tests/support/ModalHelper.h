#pragma once
// Acts on the next modal dialog once it is shown (for driving modal loops from a test).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

// Calls Action with the first shown modal widget that Match accepts (polling every 10 ms, at
// most ~5 s).
inline void OnNextModalIf(std::function<bool(QWidget *)> Match, std::function<void(QWidget *)> Action)
{
    auto Tries = std::make_shared<int>(500);
    auto Poll = std::make_shared<std::function<void()>>();
    *Poll = [Match, Action, Tries, Poll]() {
        QWidget *W = QApplication::activeModalWidget();
        if (W && W->isVisible() && Match(W)) {
            Action(W);
            *Poll = nullptr;
            return;
        }
        if (--*Tries > 0)
            QTimer::singleShot(10, [Poll] {
                if (*Poll)
                    (*Poll)();
            });
    };
    QTimer::singleShot(0, [Poll] {
        if (*Poll)
            (*Poll)();
    });
}

// Calls Action with the first modal widget that appears.
inline void OnNextModal(std::function<void(QWidget *)> Action)
{
    OnNextModalIf([](QWidget *) { return true; }, std::move(Action));
}

// Calls Action with the first modal dialog of type T that appears.
template <class T> void OnNextModalOf(std::function<void(T *)> Action)
{
    OnNextModalIf([](QWidget *W) { return qobject_cast<T *>(W) != nullptr; },
                  [Action](QWidget *W) { Action(qobject_cast<T *>(W)); });
}

// Calls Action once Ready holds, checking from the event loop every 10 ms while Owner lives. For
// steps that run inside a window's own work loop (which processes events now and then): a
// waiting loop there would hold that work up until it timed out.
inline void OnceReady(QObject *Owner, std::function<bool()> Ready, std::function<void()> Action)
{
    auto *T = new QTimer(Owner);
    T->setInterval(10);
    QObject::connect(T, &QTimer::timeout, Owner, [T, Ready = std::move(Ready), Action = std::move(Action)] {
        if (!Ready()) return;
        T->stop();
        T->deleteLater();
        Action();
    });
    T->start();
}
