/*
 * Finds the help page in the program folder and opens it in the desktop's browser at the anchor of
 * a numeric help context. HilfeZeigen adds the error messages to ShowHelpContext, and
 * HilfeKontextSetzen binds it to F1 in a window. OpenHomepage opens only web addresses.
 */
#include "selkan/SelkanHilfe.h"

#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/Tools1Ui.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QShortcut>
#include <QWidget>
#include <QUrl>

#include <utility>

QString HilfeDateiName() { return ProgramFileFolder() + QStringLiteral("hilfe/selkanhilfe.html"); }
QString NutzerInfoName() { return ProgramFileFolder() + QStringLiteral("hilfe/index.htm"); }

QString HilfeAnker(int Context)
{
    // Searched in order; a context not listed gives "", which opens the page at its top. Some
    // contexts appear as bare numbers without a named constant.
    static const std::pair<int, const char *> Tabelle[] = {
        {HilfeThemen, "themen"},
        {HilfeHauptfenster, "hauptfenster"},
        {400102, "drucken"},
        {400161, "drucker-einstellen"},
        {400162, "analyseoptionen"},
        {400163, "projekt-schliessen"},
        {400208, "datei-info"},
        {400220, "aktueller-dgb"},
        {HilfeSchemaFarben, "schema-farben"},
        {HilfeSchemaEinstellungen, "schema-einstellungen"},
        {HilfeSyntheseaufgabe, "syntheseaufgabe"},
        {HilfeForderungskatalog, "forderungskatalog"},
        {HilfeVariablenvektor, "variablenvektor"},
        {HilfeSchranken, "schranken"},
        {HilfeUebertragungswinkel, "uebertragungswinkel"},
    };
    for (const auto &[c, a] : Tabelle)
        if (c == Context) return QString::fromLatin1(a);
    return {};
}

bool ShowHelpContext(int Context)
{
    const QString f = HilfeDateiName();
    // Checked first so that a missing file returns false before the desktop is asked.
    if (!QFileInfo(f).isFile()) return false;
    QUrl u = QUrl::fromLocalFile(f);
    const QString a = HilfeAnker(Context);
    // An empty anchor leaves the address without a fragment.
    if (!a.isEmpty()) u.setFragment(a);
    return ShellOpenUrl(u);
}

QString KeinAnzeigeprogrammText(const QString &Datei)
{
    return QStringLiteral("Die Seite kann nicht angezeigt werden, weil kein Programm zum Anzeigen von "
                          "HTML-Seiten eingerichtet ist:\r") + Datei;
}

void HilfeZeigen(int Context)
{
    // The file is tested again here only to choose between the two messages: missing page or no
    // viewer.
    if (!QFileInfo(HilfeDateiName()).isFile())
        ErrorMessage(QStringLiteral("Hilfe-Datei nicht gefunden\r") + HilfeDateiName());
    else if (!ShowHelpContext(Context))
        ErrorMessage(KeinAnzeigeprogrammText(HilfeDateiName()));
}

void HilfeKontextSetzen(QWidget *Window, int Context)
{
    // The shortcut is a child of Window and goes away with it; each call adds one more shortcut to
    // the window.
    auto *F1 = new QShortcut(QKeySequence(QKeySequence::HelpContents), Window);
    F1->setContext(Qt::WindowShortcut);
    // Context is captured by value; Window as the context object ends the connection when the
    // window is destroyed.
    QObject::connect(F1, &QShortcut::activated, Window, [Context] { HilfeZeigen(Context); });
}

bool OpenHomepage(const QString &Address)
{
    // StrictMode rejects malformed input; an address without an http or https scheme, or with no
    // host, returns false without opening anything.
    const QUrl u(Address.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) ||
        u.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(u);
}
