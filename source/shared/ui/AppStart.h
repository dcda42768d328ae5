// Start-up common to the four programs: names, the number-text locale, the desktop lookups, the
// window icon, Qt's own texts in German, dialogs wide enough for their captions and menu bars that
// open from the keyboard.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Call right after the QApplication is constructed. Qt sets the C library's locale from the
// environment; numbers are written and read by our own locale-free routines, and LC_NUMERIC is
// put back to "C" so that no library call below us writes a German decimal comma into a file.
// The programs set no application display name: under X11 Qt appends it to every window title that
// differs from it, and the dialogs' captions are to stand as they are.
void InitBvkApplication(const QString &ApplicationName);

// Runs the application's event loop with Start (the start-up's questions and windows, modal ones
// among them) as its first event; the loop's result. Qt ends the program when its last window
// closes only while this loop runs, and assistive technology reaches the main window's commands
// past a modal window: a main window closed during such a question ends the program.
int RunBvkApplication(std::function<void()> Start);

// The width a window needs for its caption not to be shortened by the window manager.
int CaptionWidth(const QString &Caption);
// Widens Window to CaptionWidth of its caption where its maximum width allows it.
void WidenForCaption(QWidget &Window);
// Caption shortened in its middle so that its CaptionWidth is at most Width.
QString ElideCaption(const QString &Caption, int Width);
