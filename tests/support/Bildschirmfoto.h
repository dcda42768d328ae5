#pragma once
// Grabs a window once it has settled: a paint box sets the ranges of its rulers while it paints,
// so the first rendering may show rulers of the previous view; the second one is current.
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QWidget>

inline QImage GrabSettled(QWidget &W)
{
    QCoreApplication::processEvents();
    W.repaint();
    (void)W.grab();
    QCoreApplication::processEvents();
    W.repaint();
    return W.grab().toImage();
}

// Saves the settled picture of W as Name: into docs/ when the run makes the README pictures
// (BVK_DOCS_SCREENSHOTS) and the picture is one of them, else into Folder.
inline bool SaveSettled(QWidget &W, const QString &Name, const QString &Folder, bool ForDocs = true)
{
    const QImage bild = GrabSettled(W);
    if (bild.isNull()) return false;
    const QString ziel = ForDocs && qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                             ? QStringLiteral(BVK_TEST_DATA "/../../docs/") + Name
                             : Folder + QLatin1Char('/') + Name;
    return bild.save(ziel, "PNG");
}
