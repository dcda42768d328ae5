#pragma once
// Grabs a window once it has settled: a paint box sets the ranges of its rulers while it paints,
// so the first rendering may show rulers of the previous view; the second one is current.
#include <QCoreApplication>
#include <QDir>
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

// The folder for the files a README picture shows: while the run makes the pictures, the user's
// folder named by BVK_DOCS_FOLDER (e.g. /home/anna/Getriebe, created when missing), so that the
// picture shows what a user sees with their own files; otherwise the test's own Folder.
inline QString PictureFileFolder(const QString &Folder)
{
    const QString Docs = qEnvironmentVariable("BVK_DOCS_FOLDER");
    if (!qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS") || Docs.isEmpty()) return Folder;
    QDir().mkpath(Docs);
    return Docs;
}
