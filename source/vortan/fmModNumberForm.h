#pragma once
// The model-number dialog: Monte Carlo points per box, base^n (mode 0) or a number (mode 1).
#include <QDialog>

#include <cstdint>
#include <memory>

namespace Ui {
class TModNumberForm;
}

class TModNumberForm : public QDialog {
    Q_OBJECT
public:
    explicit TModNumberForm(QWidget *Owner);
    ~TModNumberForm() override;
    void SetValues(int Base, int Mode, int Number);
    int Base() const;
    int Number() const;
    int Mode() const { return FMode; }

private:
    void ApplyMode(int Mode);
    std::unique_ptr<Ui::TModNumberForm> ui;
    int FMode = 0;
};

void ShowModNumberDialog(QWidget *Owner, bool &Accepted, uint16_t &Base, uint8_t &Mode, int32_t &Number);
