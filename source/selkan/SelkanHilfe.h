#pragma once
// The help page of the main program: help contexts are anchors of hilfe/selkanhilfe.html in the
// program folder.
#include <QString>

constexpr int HilfeThemen = 100000;
constexpr int HilfeHauptfenster = 400000;

QString HilfeDateiName();   // program folder + "hilfe/selkanhilfe.html"
QString NutzerInfoName();   // program folder + "hilfe/index.htm"
// The anchor of a help context ("" for the page's top).
QString HilfeAnker(int Context);
// Opens the help page at the context's anchor; false when the page is missing.
bool ShowHelpContext(int Context);
// Only http and https addresses are opened; false otherwise.
bool OpenHomepage(const QString &Address);
