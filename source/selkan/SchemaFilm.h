#pragma once
// The movie tool bar of the schematic window and the film export: frame pictures, their list
// file, an animated GIF and a video made by the tool img2avi beside the program.
#include <QString>
#include <QToolBar>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TGraphBoxWC;
struct TGetriebeDaten;

// What the film needs of the window it films: its boxes, its document and positions, and the
// stepping through them.
class IFilmFenster {
public:
    virtual ~IFilmFenster() = default;
    // The window itself (its frame takes the new aspect ratio).
    virtual QWidget *FilmWidget() = 0;
    virtual TGraphBoxWC *SchemeBox() const = 0;
    virtual TGraphBoxWC *DiagramBox() const = 0;
    virtual bool DiagramVisible() const = 0;
    virtual const QString &ProjektText() const = 0;
    virtual TGetriebeDaten *Document() const = 0;
    virtual int Position() const = 0;
    virtual int Positions() const = 0;
    virtual void StopAnimation(bool ClosePending) = 0;
    virtual void StepPosition(bool Backward) = 0;
};

class TMovieToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TMovieToolBar(IFilmFenster &Form);

    QLineEdit *MovieFileName() const { return FFileName; }  // target folder
    QSpinBox *MovieTime() const { return FTime; }
    QCheckBox *Resize() const { return FResize; }
    QSpinBox *Height() const { return FHeight; }
    QPushButton *SetRatioButton() const { return FSetRatio; }
    QPushButton *CreateMovieButton() const { return FCreate; }
    // The video tool; empty: img2avi in the program folder.
    QString Img2AviProgram;

    // "Seitenverhältnis anpassen" and "Film erstellen". False when the film stopped early or
    // nothing was made.
    void SetRatio();
    bool CreateMovie();

private:
    IFilmFenster &FForm;
    QLineEdit *FFileName;
    QSpinBox *FTime, *FHeight;
    QCheckBox *FResize;
    QPushButton *FSetRatio, *FCreate;
};
