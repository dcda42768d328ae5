#pragma once
// The dimension dialogs: the drive (TForm241), one group (TForm240) and the choice of elements
// (TForm250). They edit a copy of the element record; their parameter list points into that copy.
#include <QDialog>

#include <cstdint>
#include <memory>

#include "selkan/engine/DatOrg.h"

class QTableWidget;
class QLabel;
class QPushButton;
class QFrame;
class TBildFlaeche;

class TAbmessungForm : public QDialog {
    Q_OBJECT
public:
    ~TAbmessungForm() override;
    QTableWidget *Grid() const { return FGrid; }
    QLabel *BereichLabel() const { return FBereich; }
    QLabel *HinweisLabel() const { return FHinweis; }
    const TDatOrgList &Liste() const { return *FListe; }
    bool GrafikSichtbar() const;
    void GrafikUmschalten();

protected:
    TAbmessungForm(QWidget *Owner, bool Gruppe);
    // After the list was built on the record copy.
    void Einrichten(const QString &Titel, const QImage &Bild);
    bool eventFilter(QObject *O, QEvent *E) override;
    // The controls both forms have.
    template <class U>
    void Verbinden(U &ui)
    {
        FGrid = ui.Grid;
        FBereich = ui.LabelBereich;
        FOk = ui.Butt_OK;
        FAbbruch = ui.Butt_Abbruch;
        FGrafik = ui.Butt_Grafik;
        FBildPanel = ui.BildPanel;
        FBild = ui.Bild;
    }

    std::unique_ptr<TDatOrgList> FListe;
    QTableWidget *FGrid = nullptr;
    QLabel *FBereich = nullptr;
    QLabel *FHinweis = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FAbbruch = nullptr;
    QPushButton *FGrafik = nullptr;
    QFrame *FBildPanel = nullptr;
    TBildFlaeche *FBild = nullptr;

private:
    void Zelle(int Row);
    void Uebernehmen(int Row);
    void OkClick();
    // Keys of the grid and of its cell editor; true when consumed.
    bool Taste(QObject *O, QKeyEvent *K);
    bool FGruppe;
    bool FSetzen = false;
};

class TForm241 : public TAbmessungForm {
    Q_OBJECT
public:
    TForm241(QWidget *Owner, const TAntriebAbm &Rec, int Mode, int Kind);
    ~TForm241() override;
    TAntriebAbm Rec;

private:
    struct TUi;
    std::unique_ptr<TUi> ui;
};

class TForm240 : public TAbmessungForm {
    Q_OBJECT
public:
    TForm240(QWidget *Owner, const TDGBAbm &Rec, int DriveType, int GroupType, int GroupNumber);
    ~TForm240() override;
    TDGBAbm Rec;

private:
    struct TUi;
    std::unique_ptr<TUi> ui;
};

void ShowAbmessungenAntriebDialog(QWidget *Owner, bool &Ok, TAntriebAbm &DriveRecord, int Mode, int Kind);
void ShowAbmessungenDGBDialog(QWidget *MainForm, bool &Ok, TDGBAbm &GroupRecord, int DriveType, int GroupType,
                              int GroupNumber);
// Parts: bit 0 the drive, bit i group i.
void ShowAbmessungenAendernDialog(QWidget *MainForm, bool &Ok, uint16_t &Parts, int GroupCount);
