#pragma once
// The launcher window: a background picture, a title and one button for each main program.
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QToolButton;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // Starts a program detached; true when it was created. LaunchProgram by default.
    using TStarter = std::function<bool(const QString &Program, const QStringList &Args)>;

    explicit TMainForm(QWidget *Parent = nullptr);

    // Folder the programs are looked for in, with a trailing "/": the launcher's own by default.
    void SetProgramFolder(const QString &Folder);
    QString ProgramFolder() const { return FProgramFolder; }
    void SetStarter(TStarter Starter);

    QToolButton *StartSelkanButton() const { return btnStartSelkan; }
    QToolButton *StartVortanButton() const { return btnStartVortan; }
    QLabel *Background() const { return imgSelkanBackground; }
    const QImage &BackgroundImage() const { return FBackground; }

public slots:
    void btnStartSelkanClick();
    void btnStartVortanClick();

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void showEvent(QShowEvent *Event) override;

private:
    void FormResize();
    // Name is the Linux file name; the messages name the program file as users know it.
    void StartProgram(const QString &Name);

    QImage FBackground;
    QSize FScaledSize;
    QString FProgramFolder;
    TStarter FStarter;

    QLabel *imgSelkanBackground = nullptr;
    QLabel *imgQRALogo = nullptr;
    QFrame *shpLinieOben = nullptr;
    QFrame *shpLinieUnten = nullptr;
    QLabel *lblFak = nullptr;
    QLabel *lblInst = nullptr;
    QLabel *lblSelkanFuerWindows = nullptr;
    QToolButton *btnStartSelkan = nullptr;
    QToolButton *btnStartVortan = nullptr;
};
