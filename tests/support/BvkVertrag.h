#pragma once
// The automation contract as a test sees it: the members of the shared interface description
// and of a live object's introspection, each as "interface.member(in types)(out types)".
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

// Members of the interfaces whose names start with Prefix, sorted.
inline QStringList VertragsMitglieder(const QString &Xml, const QString &Prefix)
{
    QStringList R;
    static const QRegularExpression Interface(QStringLiteral(R"re(<interface name="([^"]+)">(.*?)</interface>)re"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Methode(QStringLiteral(R"re(<method name="(\w+)"\s*(/>|>(.*?)</method>))re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression Arg(QStringLiteral(R"re(<arg([^>]*)>)re"));
    static const QRegularExpression Typ(QStringLiteral(R"re(type="([^"]+)")re"));
    static const QRegularExpression Richtung(QStringLiteral(R"re(direction="(\w+)")re"));
    for (auto I = Interface.globalMatch(Xml); I.hasNext();) {
        const auto Mi = I.next();
        if (!Mi.captured(1).startsWith(Prefix)) continue;
        const QString Body = Mi.captured(2);
        for (auto M = Methode.globalMatch(Body); M.hasNext();) {
            const auto Mm = M.next();
            QString In, Out;
            const QString Args = Mm.captured(3);
            for (auto A = Arg.globalMatch(Args); A.hasNext();) {
                const QString Attr = A.next().captured(1);
                // Arguments without a direction are inputs.
                (Richtung.match(Attr).captured(1) == QLatin1String("out") ? Out : In) += Typ.match(Attr).captured(1);
            }
            R << QStringLiteral("%1.%2(%3)(%4)").arg(Mi.captured(1), Mm.captured(1), In, Out);
        }
    }
    R.sort();
    return R;
}

inline QString VertragsBeschreibung()
{
    QFile F(QStringLiteral(BVK_TEST_DATA "/../../source/shared/comautomation/BvkAutomation.xml"));
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// The introspection of Path at Service, asked from Bus while the event loop runs.
inline QString Introspektion(QDBusConnection Bus, const QString &Service, const QString &Path)
{
    const QDBusMessage M = QDBusMessage::createMethodCall(Service, Path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                          QStringLiteral("Introspect"));
    QDBusPendingCall P = Bus.asyncCall(M, 20000);
    (void)QTest::qWaitFor([&P] { return P.isFinished(); }, 25000);
    const QDBusMessage R = P.reply();
    return R.type() == QDBusMessage::ReplyMessage && !R.arguments().isEmpty() ? R.arguments().first().toString() : QString();
}
