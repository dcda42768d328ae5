#pragma once
// Acts on the next modal dialog once it is shown (for driving modal loops from a test).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Calls Action with the first modal widget that appears (polling every 10 ms, at most ~5 s).
inline void OnNextModal(std::function<void(QWidget *)> Action)
{
    auto Tries = std::make_shared<int>(500);
    auto Poll = std::make_shared<std::function<void()>>();
    *Poll = [Action, Tries, Poll]() {
        QWidget *W = QApplication::activeModalWidget();
        if (W && W->isVisible()) {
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
