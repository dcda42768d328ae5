#pragma once
// "Textanzeige": preview of a report file before it is printed.
#include <QDialog>

namespace Ui { class TForm310; }
class TTextScrollBox;

class TForm310 : public QDialog {
    Q_OBJECT
public:
    TForm310(QWidget *Parent, const QString &FileName, const QString &Caption);
    ~TForm310() override;
    bool Loaded() const { return FLoaded; }
    // The name as the window keeps it (upper case).
    const QString &FileName() const { return FFileName; }
    TTextScrollBox *TextBox() const;

private:
    Ui::TForm310 *FUi;
    QString FFileName;
    bool FLoaded = false;
};

// Shows the file modally; an empty name or a file that cannot be shown gives the error message.
void ShowTextanzeige(QWidget *Owner, const QString &FileName, const QString &Caption);
