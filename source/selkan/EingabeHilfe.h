#pragma once
// Small pieces the input dialogs of the linkage share.
#include <QFont>
#include <QString>

#include <string>

class QWidget;

// A designed face ("Arial", "Courier New", "Times New Roman") at a point size, mapped to an
// installed twin.
QFont DesignFont(const std::string &Name, int PointSize, bool Bold = false);
// The error beep of a refused entry (no message).
void FehlerTon();
inline QString Q(const std::string &S) { return QString::fromStdString(S); }
inline std::string S(const QString &T) { return T.toStdString(); }
// Message texts use "\r\n" (or "\n\r") for line breaks; a message box wants "\n".
QString MeldungText(const std::string &Text);
// Centres a top-level window on its screen.
void CenterOnScreen(QWidget *W);
