#pragma once
// The structure thumbnail: what has been entered so far over the structure the document had.
#include <QWidget>

#include <memory>

#include "selkan/engine/GetrStrukturEingabe.h"

namespace Ui {
class TForm260;
}

class TStrukturZeilen : public QWidget {
    Q_OBJECT
public:
    explicit TStrukturZeilen(QWidget *Parent = nullptr);
    TStrukturBild Bild;

protected:
    void paintEvent(QPaintEvent *) override;
};

class TForm260 : public QWidget {
    Q_OBJECT
public:
    explicit TForm260(QWidget *Parent = nullptr);
    ~TForm260() override;
    const TStrukturBild &Bild() const;
    void Aktualisieren(const TGetriebeStruktur &S, int Element);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::unique_ptr<Ui::TForm260> ui;
};

// Show creates the one thumbnail on first use and shows it; false hides and frees it.
void ShowGetriebestrukturForm(QWidget *MainForm, bool Show);
// Rebuilds the thumbnail's texts when it exists.
void UpdateGetriebestrukturForm(const TGetriebeStruktur &S, int Element);
TForm260 *GetriebestrukturForm();
