/*
 * Draws a formula caption in three steps: ParseFormula splits it into pieces by mode, Place gives
 * each piece a font size, an x and a baseline, and paintEvent draws them. Layout turns the
 * alignment and DeltaX into the start x for Place, using MeasuredWidth, which runs Place from 0.
 * Each setter that changes the look calls update. With AutoSize on, caption and font changes
 * resize the width to the measured text.
 */
#include "shared/ui/FormuLab.h"

#include "shared/SymbolFont.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

// Example: "H~2 O" gives "H" normal, "2" subscript and "O" normal; the blank that ends a mode is
// consumed. A second "~" while already in subscript adds a blank instead, so "x~a~b" gives "x" and
// the subscript "a b".
std::vector<TFormulaPiece> ParseFormula(const QString &Caption)
{
    std::vector<TFormulaPiece> out;
    TFormulaMode mode = TFormulaMode::Normal;
    QString pending;
    // An empty pending text makes no piece, so mode switches with nothing between them leave no
    // empty pieces.
    auto flush = [&] {
        if (!pending.isEmpty()) out.push_back({pending, mode, false});
        pending.clear();
    };
    for (qsizetype i = 0; i < Caption.size(); ++i) {
        const QChar c = Caption[i];
        if (c == '~' || c == '^') {
            const TFormulaMode m = c == '~' ? TFormulaMode::Subscript : TFormulaMode::Superscript;
            if (mode == m) {
                pending += ' ';
            } else {
                flush();
                mode = m;
            }
        } else if (c == ' ') {
            if (mode != TFormulaMode::Normal) {
                flush();
                mode = TFormulaMode::Normal;
            } else {
                pending += ' ';
            }
        } else if (c == '\\') {
            // The escaped character becomes its own one-character Greek piece in the current mode;
            // a "\" at the very end is dropped.
            flush();
            if (i + 1 < Caption.size()) out.push_back({QString(Caption[++i]), mode, true});
        } else {
            pending += c;
        }
    }
    flush();
    return out;
}

TFormulaLabel::TFormulaLabel(QWidget *Parent) : QWidget(Parent) {}

void TFormulaLabel::SetCaption(const QString &C)
{
    if (C == FCaption) return;
    FCaption = C;
    if (FAutoSize) ApplyAutoSize();
    update();
}

void TFormulaLabel::SetDeltaX(int V)
{
    if (V == FDeltaX) return;
    FDeltaX = V;
    update();
}

void TFormulaLabel::SetDeltaY(int V)
{
    if (V == FDeltaY) return;
    FDeltaY = V;
    update();
}

void TFormulaLabel::SetTransparent(bool V)
{
    if (V == FTransparent) return;
    FTransparent = V;
    update();
}

void TFormulaLabel::SetAlignment(TAlignment V)
{
    if (V == FAlignment) return;
    FAlignment = V;
    update();
}

void TFormulaLabel::SetAutoSize(bool V)
{
    // Turning AutoSize off keeps the current size, and also the zero DeltaX and left alignment an
    // earlier auto size set.
    FAutoSize = V;
    if (V) ApplyAutoSize();
}

void TFormulaLabel::ApplyAutoSize()
{
    // Auto size forces left alignment and no x offset, so the text starts at 0 and the width from
    // MeasuredWidth fits it exactly; the height is kept.
    FDeltaX = 0;
    FAlignment = taLeftJustify;
    resize(MeasuredWidth(), height());
    update();
}

void TFormulaLabel::changeEvent(QEvent *E)
{
    if (E->type() == QEvent::FontChange && FAutoSize) ApplyAutoSize();
    QWidget::changeEvent(E);
}

// All positions use the font's resolved pixel size, which is also available for fonts given in
// points.
int TFormulaLabel::FontHeight() const { return QFontInfo(font()).pixelSize(); }

QFont TFormulaLabel::PieceFont(const TFormulaPiece &P) const
{
    // Greek letters use the control's own face: the Symbol font is mapped to Unicode Greek.
    QFont f = font();
    const int h = FontHeight();
    // Sub- and superscripts take 7/10 of the height, at least one pixel; for example, 20 px gives
    // 14 px.
    f.setPixelSize(P.Mode == TFormulaMode::Normal ? h : std::max(1, h * 7 / 10));
    return f;
}

std::vector<TFormulaLabel::TPlaced> TFormulaLabel::Place(int StartX) const
{
    std::vector<TPlaced> r;
    const int h = FontHeight();
    // Normal text sits on a baseline one font height plus DeltaY from the top. With h = 20 and
    // DeltaY 0 the base is 20, a subscript's baseline is at 26 and a superscript's at 8.
    const int base = h + FDeltaY;
    int x = StartX;
    for (const TFormulaPiece &p : ParseFormula(FCaption)) {
        TPlaced t;
        t.Piece = p;
        t.Drawn = p.Greek ? QString::fromStdString(SymbolToUnicode(p.Text.toStdString())) : p.Text;
        const QFont f = PieceFont(p);
        t.PixelSize = f.pixelSize();
        t.X = x;
        t.Baseline = base;
        if (p.Mode == TFormulaMode::Subscript) t.Baseline = base + h * 3 / 10;
        else if (p.Mode == TFormulaMode::Superscript) t.Baseline = base - h * 3 / 5;
        // Each piece moves x on by its drawn width plus a one-pixel gap.
        x += QFontMetrics(f).horizontalAdvance(t.Drawn) + 1;
        r.push_back(t);
    }
    return r;
}

int TFormulaLabel::MeasuredWidth() const
{
    // The result is where a piece after the last one would start, i.e. all advances plus one pixel
    // per piece.
    const auto pieces = Place(0);
    if (pieces.empty()) return 0;
    const TPlaced &last = pieces.back();
    return last.X + QFontMetrics(PieceFont(last.Piece)).horizontalAdvance(last.Drawn) + 1;
}

std::vector<TFormulaLabel::TPlaced> TFormulaLabel::Layout() const
{
    int x = FDeltaX;
    // Right alignment ends the text DeltaX pixels from the right edge; for centring, DeltaX shifts
    // the centre to the right.
    if (FAlignment == taRightJustify) x = width() - MeasuredWidth() - FDeltaX;
    else if (FAlignment == taCenter) x = width() / 2 + FDeltaX - MeasuredWidth() / 2;
    return Place(x);
}

void TFormulaLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A transparent label fills nothing, so the parent shows through behind the text.
    if (!FTransparent) p.fillRect(rect(), palette().color(backgroundRole()));
    p.setPen(palette().color(foregroundRole()));
    for (const TPlaced &t : Layout()) {
        p.setFont(PieceFont(t.Piece));
        p.drawText(QPoint(t.X, t.Baseline), t.Drawn);
    }
}
