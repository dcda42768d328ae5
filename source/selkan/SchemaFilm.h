#pragma once
// The movie tool bar of the schematic window and the film export: frame pictures, their list
// file, an animated GIF and a video made by the tool img2avi beside the program.
#include <QString>
#include <QToolBar>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TSchemaForm;

class TMovieToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit TMovieToolBar(TSchemaForm &Form);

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
    TSchemaForm &FForm;
    QLineEdit *FFileName;
    QSpinBox *FTime, *FHeight;
    QCheckBox *FResize;
    QPushButton *FSetRatio, *FCreate;
};
