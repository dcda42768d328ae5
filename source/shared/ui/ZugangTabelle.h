#pragma once
// A widget that shows a table, as assistive technology reads it: rows and columns of cells with
// their texts, the column headers, the row headers and the corner above the row headers. The
// widget lends a source that answers for its contents; the children follow the order of Qt's own
// item views (the corner, the column headers, then per row its header and its cells).
#include <QObject>
#include <QRect>
#include <QString>

class QWidget;

// What the table shows. Rows and columns count from 0 and leave out the headers; rectangles are in
// the widget's coordinates, empty where nothing is shown.
class TZugangQuelle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int Zeilen() const = 0;
    virtual int Spalten() const = 0;
    virtual QString Zelle(int Zeile, int Spalte) const = 0;
    virtual QString SpaltenKopf(int Spalte) const = 0;
    virtual QString ZeilenKopf(int Zeile) const = 0;
    virtual QString Ecke() const = 0;
    virtual QRect ZellRect(int Zeile, int Spalte) const = 0;
    virtual QRect SpaltenKopfRect(int Spalte) const = 0;
    virtual QRect ZeilenKopfRect(int Zeile) const = 0;
    virtual QRect EckRect() const = 0;
    virtual bool Editierbar(int Zeile, int Spalte) const = 0;
    virtual bool Aktuell(int Zeile, int Spalte) const = 0;
    // Makes an editable cell the current one, as a click into it does.
    virtual void Waehlen(int Zeile, int Spalte) = 0;
    // Enters a text into an editable cell as if typed there.
    virtual void Setzen(int Zeile, int Spalte, const QString &Text) = 0;
};

// From now on W reads as a table through Q, which W takes as its child.
void ZugangTabelleSetzen(QWidget *W, TZugangQuelle *Q);
