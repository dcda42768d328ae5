#pragma once
// The welcome picture at start: closes after 1.5 s or on a click.
#include <QDialog>

class TWelcomeForm : public QDialog {
    Q_OBJECT
public:
    explicit TWelcomeForm(QWidget *MainWindow);

protected:
    void mousePressEvent(QMouseEvent *E) override;
    void paintEvent(QPaintEvent *E) override;

private:
    QPixmap FBild;
};
