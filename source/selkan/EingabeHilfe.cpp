/*
 * Provides helpers the input dialogs share: a font lookup with a cache per thread, the error beep,
 * message line-break conversion, and centring a window on its screen.
 */
#include "selkan/EingabeHilfe.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <map>
#include <tuple>

#include "shared/graphics/CanvasDevice.h"

QFont DesignFont(const std::string &Name, int PointSize, bool Bold)
{
    // Painting asks for the same few faces again and again: keep them.
    static thread_local std::map<std::tuple<std::string, int, bool>, QFont> Cache;
    // Name, size and boldness together form the key, so a hit returns a copy of the stored face
    // without calling FontFamiliesFor again.
    const auto Key = std::make_tuple(Name, PointSize, Bold);
    if (auto It = Cache.find(Key); It != Cache.end()) return It->second;
    QFont F;
    F.setFamilies(FontFamiliesFor(Name));
    F.setPointSize(PointSize);
    F.setBold(Bold);
    Cache.emplace(Key, F);
    return F;
}

void FehlerTon()
{
    QApplication::beep();
}

QString MeldungText(const std::string &Text)
{
    QString T = Q(Text);
    // "\r\n" and then "\n\r" each become one "\n", and any '\r' still left is dropped rather than
    // made a break, so "a\rb" turns into "ab".
    T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    T.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    T.remove(QLatin1Char('\r'));
    return T;
}

void CenterOnScreen(QWidget *W)
{
    if (!W) return;
    QScreen *Sc = W->screen() ? W->screen() : QGuiApplication::primaryScreen();
    if (!Sc) return;
    const QRect A = Sc->availableGeometry();
    const QSize Sz = W->frameGeometry().size();
    // The frame size is used, so the title bar counts. Example: available 0,0,1920×1040 and frame
    // 600×400 give a move to 660,320.
    W->move(A.x() + (A.width() - Sz.width()) / 2, A.y() + (A.height() - Sz.height()) / 2);
}
