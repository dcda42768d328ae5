#pragma once
// Colour choice box: the standard, extended and named colours with a swatch each, the current
// colour when it is none of them, and "Benutzerdefiniert..." for any other colour.
#include <QComboBox>

#include <cstdint>

class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget *Parent = nullptr);
    // $00BBGGRR.
    int32_t Selected() const { return FSelected; }
    void SetSelected(int32_t Farbe);

private:
    void Chosen(int Index);
    int EntryOf(int32_t Farbe);
    int32_t FSelected = 0;
    bool FSetting = false;
};
