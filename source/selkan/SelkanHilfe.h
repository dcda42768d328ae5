#pragma once
// The help page of the main program: help contexts are anchors of hilfe/selkanhilfe.html in the
// program folder.
#include <QString>

class QWidget;

constexpr int HilfeThemen = 100000;
constexpr int HilfeHauptfenster = 400000;
constexpr int HilfeSchemaFarben = 402000;
constexpr int HilfeSchemaEinstellungen = 403000;
constexpr int HilfeSyntheseaufgabe = 431000;
constexpr int HilfeForderungskatalog = 432000;
constexpr int HilfeVariablenvektor = 433000;
constexpr int HilfeSchranken = 434000;
constexpr int HilfeUebertragungswinkel = 435000;

QString HilfeDateiName();   // program folder + "hilfe/selkanhilfe.html"
QString NutzerInfoName();   // program folder + "hilfe/index.htm"
// The anchor of a help context ("" for the page's top).
QString HilfeAnker(int Context);
// Opens the help page at the context's anchor; false when the page is missing or no program of
// the desktop shows it.
bool ShowHelpContext(int Context);
// The message when no program of the desktop shows a page.
QString KeinAnzeigeprogrammText(const QString &Datei);
// ShowHelpContext with the message that says why nothing opened.
void HilfeZeigen(int Context);
// F1 in Window opens the help at Context.
void HilfeKontextSetzen(QWidget *Window, int Context);
// Only http and https addresses are opened; false otherwise.
bool OpenHomepage(const QString &Address);
