#pragma once
// Label that draws formula text: "~" starts a subscript, "^" a superscript, a blank ends either,
// and "\" writes the next character as a Greek letter (Symbol-font letters drawn as Unicode Greek).
#include <QWidget>

#include <vector>

enum class TFormulaMode { Normal, Subscript, Superscript };

struct TFormulaPiece {
    QString Text;
    TFormulaMode Mode = TFormulaMode::Normal;
    bool Greek = false;
    bool operator==(const TFormulaPiece &) const = default;
};

// The pieces of a caption in drawing order.
std::vector<TFormulaPiece> ParseFormula(const QString &Caption);

class TFormulaLabel : public QWidget {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    explicit TFormulaLabel(QWidget *Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &C);
    int DeltaX() const { return FDeltaX; }
    int DeltaY() const { return FDeltaY; }
    void SetDeltaX(int V);
    void SetDeltaY(int V);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment V);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool V);

    // Where each piece goes: its left x, baseline y and pixel size.
    struct TPlaced {
        TFormulaPiece Piece;
        int X = 0, Baseline = 0, PixelSize = 0;
        QString Drawn; // the text as drawn (Greek mapped to Unicode)
    };
    std::vector<TPlaced> Layout() const;
    int MeasuredWidth() const;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *E) override;

private:
    int FontHeight() const;
    QFont PieceFont(const TFormulaPiece &P) const;
    std::vector<TPlaced> Place(int StartX) const;
    void ApplyAutoSize();
    QString FCaption;
    int FDeltaX = 0, FDeltaY = 0;
    bool FTransparent = true, FAutoSize = false;
    TAlignment FAlignment = taLeftJustify;
};
