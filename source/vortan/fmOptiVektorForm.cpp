/*
 * Shows one vector of a project, the start vector X0 or the best vector X*, with bound marks, F,
 * µ_min and the detail lines. The host passes in vectors, bounds and function values through the
 * update calls. Each call sets bits in FPending and, outside a batch, either refreshes at once or
 * starts a 100 ms single-shot timer. Refresh rebuilds only the parts its bits name, and the timer
 * refreshes everything. The event filter on the two lists and their viewports handles Enter,
 * focus, the context menu and activation.
 */
#include "vortan/fmOptiVektorForm.h"

#include "ui_fmOptiVektorForm.h"

#include "shared/FlEditCo.h"
#include "vortan/fmEditBounds.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

std::string OptiVektorValueText(double Value, double Lower, double Upper)
{
    // FltToStr formats the value with 5 digits; the mark is added afterwards so the delegate can
    // strip it.
    std::string T = FltToStr(Value, 5);
    // NaN is marked as well, since every comparison with NaN is false. Example: Value 0.999995
    // with Upper 1 differs by 5e-6 < 1e-5, so it is marked although it is inside.
    const bool Mark = std::isnan(Value) || Value < Lower || Value > Upper || std::fabs(Value - Lower) < 1e-5
                      || std::fabs(Value - Upper) < 1e-5;
    if (Mark) T += "!";
    return T;
}

// Restrictions and auxiliary functions appear only for a non-extern project, and only those whose
// formula text is neither empty nor "0". The four objective parts always close the list, so
// ShowDetails can put its tooltips on the last four lines.
std::vector<std::string> OptiVektorDetailLines(const TVortanData &Data, bool Extern, const TProjectValues &Values)
{
    std::vector<std::string> L;
    const auto InUse = [](const std::string &T) { return !T.empty() && T != "0"; };
    if (!Extern) {
        L.push_back("--- Restriktionen ---");
        for (int j = 1; j <= FoGCount; ++j) {
            if (!InUse(Data.Formulas.G[size_t(j - 1)])) continue;
            const TFoValue &V = Values.G[size_t(j - 1)];
            std::string S = "g" + std::to_string(j) + "= " + FoValueToStr(V);
            // Only a defined value above the tolerance is marked; an undefined one shows without
            // "!".
            if (V.Defined && V.Value > RestriktionToleranz) S += "!";
            L.push_back(S);
        }
        L.push_back("--- Hilfsfunktionen ---");
        for (int i = 1; i <= FoHCount; ++i)
            if (InUse(Data.Formulas.H[size_t(i - 1)]))
                L.push_back("h" + std::to_string(i) + "= " + FoValueToStr(Values.H[size_t(i - 1)]));
    }
    L.push_back("--- ZF-Anteile ---");
    const char *Names[4] = {"f= ", "s1= ", "s2= ", "fs= "};
    for (int k = 0; k < 4; ++k) L.push_back(Names[k] + FoValueToStr(Values.FParts[size_t(k)]));
    return L;
}

// Example: Soll 30.0 and Ist 30.0005 differ by less than 0.001, so the value is red even though
// Ist is larger.
bool MueMinIsRed(double Soll, double Ist)
{
    return Soll > Ist || std::fabs(Soll - Ist) < 0.001;
}

// Views are 175 pixels wide and sit 6 pixels from the right edge of the client area. X0 is 220
// high at the top, and X* fills the rest below it, at least 220. Example: client 800×600 with
// reserve 40 gives Left 619 and an X* height of max(220, 340) = 340. A client narrower than 181
// pixels clamps Left to 0.
QRect OptiVektorPlacement(int Kind, QSize Client, int TopReserve)
{
    const int Left = std::max(0, Client.width() - 175 - 6);
    if (Kind == 1) return {Left, 0, 175, 220};
    return {Left, 220, 175, std::max(220, Client.height() - TopReserve - 220)};
}

namespace {

// These are in the order of Values.FParts and become the tooltips of the last four detail lines.
const char *const Hints[4] = {"ZF-Wert ohne Strafanteile", "Strafanteil durch Schrankenverletzung",
                              "Strafanteil durch Restriktionsverletzung", "ZF-Wert mit Strafanteilen"};

// A list cell whose text carries a "!" mark: the mark is not drawn and the text is red. The
// overview marks at the end and draws the marked text italic (red only when not selected); the
// detail lines mark anywhere (the text ends at the mark), are bold and 16 pixels high.
class TMarkDelegate : public QStyledItemDelegate {
public:
    enum TKind { Overview, Detail };
    TMarkDelegate(TKind Kind, QObject *Parent) : QStyledItemDelegate(Parent), FKind(Kind) {}
    // The background is filled here and the text is drawn 4 pixels in, so the base class never
    // paints the "!".
    void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const bool Selected = Option.state & QStyle::State_Selected;
        const QPalette &Pal = Option.palette;
        P->fillRect(Option.rect, Selected ? Pal.highlight() : Pal.base());
        QString T = Index.data().toString();
        QFont F = Option.font;
        QColor C = Selected ? Pal.highlightedText().color() : Pal.text().color();
        if (FKind == Overview) {
            if (T.endsWith(QLatin1Char('!'))) {
                T.chop(1);
                F.setItalic(true);
                if (!Selected) C = Qt::red;
            }
        } else {
            // Example: "g2= 0.5!" is drawn as "g2= 0.5" in red, selected or not.
            const int Mark = int(T.indexOf(QLatin1Char('!')));
            if (Mark >= 0) {
                T.truncate(Mark);
                C = Qt::red;
            }
            F.setBold(true);
        }
        P->save();
        P->setFont(F);
        P->setPen(C);
        P->drawText(Option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, T);
        P->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        if (FKind == Detail) S.setHeight(16);
        return S;
    }

private:
    TKind FKind;
};

} // namespace

TOptiVektorForm::TOptiVektorForm(TOptiVektorHost &Host, int Kind, QWidget *Parent)
    : QWidget(Parent), ui(std::make_unique<Ui::TOptiVektorForm>()), FHost(Host), FKind(Kind == 2 ? 2 : 1)
{
    ui->setupUi(this);
    // These bounds stand until the first BoundsChanged, so value marks are judged against -1 and 1
    // until then.
    FLower.fill(-1);
    FUpper.fill(1);
    setWindowTitle(Host.ProjectCaption());
    ui->lblTitle->setText(Title());
    // "Ändern" as narrow as its caption, not the style's least button width: beside the title it
    // fits the designed width of 175 pixels.
    const int Margin = style()->pixelMetric(QStyle::PM_ButtonMargin) + style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    ui->btnChange->setMinimumWidth(ui->btnChange->fontMetrics().horizontalAdvance(ui->btnChange->text()) + 2 * Margin);
    // Only the X0 view offers "Ändern"; it is hidden and disabled in the X* view.
    ui->btnChange->setVisible(FKind == 1);
    ui->btnChange->setEnabled(FKind == 1);
    connect(ui->btnChange, &QPushButton::clicked, this, [this] { FHost.EditStartVector(); });
    ui->lblFCaption->setText(FKind == 1 ? QStringLiteral("F(X0) =") : QStringLiteral("F(X*) ="));
    const bool Ext = Host.Project().IsExtern();
    ui->lblMueCaption->setVisible(Ext);
    ui->lblMueValue->setVisible(Ext);
    // The bottom panel is taller for an extern project to make room for the µ_min row.
    ui->pnlBottom->setFixedHeight(Ext ? 36 : 20);

    ui->lstVars->setItemDelegate(new TMarkDelegate(TMarkDelegate::Overview, ui->lstVars));
    ui->lstVars->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->lstVars->header()->setMinimumSectionSize(20);
    ui->lstVars->setColumnWidth(1, 75);
    ui->lstVars->installEventFilter(this);
    connect(ui->lstVars, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *I) { EditBounds(ui->lstVars->indexOfTopLevelItem(I) + 1); });

    ui->lstDetails->setItemDelegate(new TMarkDelegate(TMarkDelegate::Detail, ui->lstDetails));
    QFont Bold = ui->lstDetails->font();
    Bold.setBold(true);
    ui->lstDetails->setFont(Bold);
    ui->lstDetails->installEventFilter(this);
    // Context menus of a list arrive at its viewport.
    ui->lstVars->viewport()->installEventFilter(this);
    ui->lstDetails->viewport()->installEventFilter(this);
    ui->tabs->setCurrentIndex(0);

    setContextMenuPolicy(Qt::DefaultContextMenu);
    // One menu for the right click and for the frame's "Popup-Menü aufrufen" (F8).
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("PopupMenu"));
    FPopup->addAction(QStringLiteral("Fenster anordnen"), this, &TOptiVektorForm::Arrange);
    // Leaves a maximised state first so the resize applies to the normal size.
    FPopup->addAction(QStringLiteral("Minimale Größe"), this, [this] {
        QWidget *W = Frame();
        W->showNormal();
        W->resize(175, 220);
    });
    FPopup->addAction(QStringLiteral("Maximale Höhe"), this, [this] {
        QWidget *W = Frame();
        W->showNormal();
        // The height is the client height less the top reserve, never below 220, and the window
        // moves to the top.
        W->setGeometry(W->x(), 0, W->width(), std::max(220, FHost.MainClientSize().height() - FHost.ClientTopReserve()));
    });
    FPopup->addAction(QStringLiteral("Fenster schließen"), this, [this] { Frame()->close(); });
    // The timeout refreshes with -1, meaning every part, not only the bits pending when the timer
    // started.
    FTimer.setSingleShot(true);
    FTimer.setInterval(100);
    connect(&FTimer, &QTimer::timeout, this, [this] { Refresh(-1); });
    // -1 sets every pending bit, so the first call builds the list, the F labels and the details.
    Refresh(-1);
}

TOptiVektorForm::~TOptiVektorForm()
{
    // FClosed makes the host hear of the close once, whether closeEvent or the destructor comes
    // first.
    if (!FClosed) {
        FClosed = true;
        FHost.VectorViewClosed(this);
    }
}

QString TOptiVektorForm::Title() const
{
    return FKind == 1 ? QStringLiteral("Startvektor X0") : QStringLiteral("Optimierungsvektor X*");
}

void TOptiVektorForm::CopyValues() { FHost.Project().CopyValues(FValues); }

void TOptiVektorForm::TakeVector(const double *X, const TFxResult &R)
{
    FResult = R;
    FResultDefined = true;
    ShowFLabels();
    // Outside a batch, bits left from earlier calls are dropped here; inside a batch they add up
    // until BatchEnd.
    if (FBatch == 0) FPending = 0;
    const int N = std::clamp(int(FHost.Project().Data().N), 0, VortanMaxN);
    for (int i = 0; i < N; ++i)
        if (std::fabs(X[i] - FX[size_t(i)]) >= 1e-12) {
            std::copy(X, X + N, FX.begin());
            FPending |= ovVector;
            break;
        }
}

void TOptiVektorForm::StartVectorEvaluated(const double *X, const TFxResult &R)
{
    // Only the X0 view takes start vectors; it refreshes at once, not through the timer.
    if (FKind != 1) return;
    TakeVector(X, R);
    CopyValues();
    if (FBatch == 0) Refresh(FPending);
}

void TOptiVektorForm::NewBestVector(const double *X, const TFxResult &R, bool Reevaluate)
{
    // Only the X* view takes best vectors.
    if (FKind != 2) return;
    TakeVector(X, R);
    // On reevaluation the project's XStar, not X, is evaluated into FResult and FValues. The
    // vector bit is set even when X did not move.
    if (Reevaluate) {
        FPending |= ovVector;
        FHost.Project().EvaluateFX(FHost.Project().Data().XStar.data(), FResult, FValues);
    } else {
        CopyValues();
    }
    // Best vectors are shown through the timer, at most one refresh per 100 ms.
    if (FBatch == 0) StartUpdateTimer();
}

void TOptiVektorForm::BoundsChanged(const double *Lower, const double *Upper)
{
    const int N = std::clamp(int(FHost.Project().Data().N), 0, VortanMaxN);
    bool Changed = false;
    // Same move test as TakeVector, on both bounds; the bounds bit is set only on a change.
    for (int i = 0; i < N; ++i)
        if (std::fabs(Lower[i] - FLower[size_t(i)]) >= 1e-12 || std::fabs(Upper[i] - FUpper[size_t(i)]) >= 1e-12) {
            Changed = true;
            break;
        }
    if (Changed) {
        std::copy(Lower, Lower + N, FLower.begin());
        std::copy(Upper, Upper + N, FUpper.begin());
        FPending |= ovBounds;
    }
    // With nothing pending this refresh draws nothing and only clears FPending.
    if (FBatch == 0) Refresh(FPending);
}

void TOptiVektorForm::FunctionValuesChanged()
{
    FPending |= ovValues;
    if (FBatch == 0) Refresh(FPending);
}

// A running timer keeps its time: best vectors that follow each other faster than it would
// otherwise hold the view's refresh back until the run ends.
void TOptiVektorForm::StartUpdateTimer()
{
    if (!FTimer.isActive()) FTimer.start();
}

void TOptiVektorForm::BatchBegin()
{
    // Only the outermost BatchBegin clears the pending bits.
    if (FBatch++ == 0) FPending = 0;
}

void TOptiVektorForm::BatchEnd()
{
    // A BatchEnd without a matching begin is ignored. The last end starts the timer, which then
    // refreshes all parts.
    if (FBatch > 0 && --FBatch == 0) StartUpdateTimer();
}

void TOptiVektorForm::ShowFirstTab() { ui->tabs->setCurrentIndex(0); }

void TOptiVektorForm::RefreshAll() { Refresh(-1); }

void TOptiVektorForm::Refresh(int Bits)
{
    // The list depends on the vector and the bounds; the labels and details also depend on the
    // function values.
    if (Bits & (ovVector | ovBounds)) RebuildVariables();
    if (Bits & (ovVector | ovBounds | ovValues)) {
        ShowFLabels();
        ShowDetails();
    }
    FPending = 0;
}

void TOptiVektorForm::RebuildVariables()
{
    // Counts list rebuilds so tests can check that updates were merged.
    ++FRebuilds;
    // -1 when no row is current, and then no row is restored below.
    const int Selected = ui->lstVars->indexOfTopLevelItem(ui->lstVars->currentItem());
    TVortanProject &P = FHost.Project();
    const int N = std::clamp(int(P.Data().N), 0, VortanMaxN);
    const auto Fill = [&](QTreeWidgetItem *I, int i) {
        I->setText(0, QStringLiteral("x%1 =").arg(i + 1));
        I->setText(1, QString::fromStdString(OptiVektorValueText(FX[size_t(i)], FLower[size_t(i)], FUpper[size_t(i)])));
        // The name column is filled only for extern projects and only for variables the extern
        // model knows.
        if (P.IsExtern() && i < P.Extern()->N()) I->setText(2, QString::fromStdString(P.Extern()->Name(i)));
    };
    // The same rows take their new texts in place: a run refreshes the view ten times a second,
    // and new rows would lay the whole list out anew each time.
    if (ui->lstVars->topLevelItemCount() != N) {
        ui->lstVars->clear();
        QList<QTreeWidgetItem *> Items;
        for (int i = 0; i < N; ++i) Items << new QTreeWidgetItem;
        ui->lstVars->addTopLevelItems(Items);
    }
    for (int i = 0; i < N; ++i) Fill(ui->lstVars->topLevelItem(i), i);
    // The row stays the current one, but the list does not take the keyboard focus: a view
    // refreshed behind another window would take the activation from it (and a graphic window
    // stops its picture when it loses the activation).
    if (Selected >= 0 && Selected < N) ui->lstVars->setCurrentItem(ui->lstVars->topLevelItem(Selected));
}

void TOptiVektorForm::ShowFLabels()
{
    // V keeps its constructed state unless a valid result exists.
    TFoValue V;
    if (FResultDefined && FResult.Valid) FoValueSet(V, FResult.Value);
    ui->lblFValue->setText(QString::fromStdString(FoValueToStr(V)));
    TVortanProject &P = FHost.Project();
    if (!P.IsExtern()) return;
    QString T;
    FMueRed = false;
    if (!FResultDefined || !FResult.Valid) T = QStringLiteral("[undefiniert]");
    else if (FKind == 2 && FHost.RunWindowExists()) T.clear();
    else {
        T = QString::fromStdString(FloatToStrDot("0.0", FResult.RawValue));
        FMueRed = MueMinIsRed(P.Extern()->GetMueMinSoll(), FResult.RawValue);
    }
    ui->lblMueValue->setText(T);
    // FMueRed is reset above, so an undefined result is never red.
    ui->lblMueValue->setStyleSheet(FMueRed ? QStringLiteral("color: red") : QStringLiteral("color: black"));
}

void TOptiVektorForm::ShowDetails()
{
    TVortanProject &P = FHost.Project();
    const std::vector<std::string> Lines = OptiVektorDetailLines(P.Data(), P.IsExtern(), FValues);
    // The details list is rebuilt completely on every call.
    ui->lstDetails->clear();
    for (const std::string &L : Lines) ui->lstDetails->addItem(QString::fromStdString(L));
    const int Count = ui->lstDetails->count();
    // The bound keeps the index from going negative when the list has fewer than four lines.
    for (int k = 0; k < 4 && Count - 4 + k >= 0; ++k)
        ui->lstDetails->item(Count - 4 + k)->setToolTip(QString::fromUtf8(Hints[k]));
}

QString TOptiVektorForm::RowText(int Row, int Col) const
{
    // Row and column are 1-based; a missing row gives an empty text.
    const QTreeWidgetItem *I = ui->lstVars->topLevelItem(Row - 1);
    return I ? I->text(Col - 1) : QString();
}

QString TOptiVektorForm::FText() const { return ui->lblFValue->text(); }
QString TOptiVektorForm::MueText() const { return ui->lblMueValue->text(); }

QStringList TOptiVektorForm::DetailTexts() const
{
    QStringList L;
    for (int i = 0; i < ui->lstDetails->count(); ++i) L << ui->lstDetails->item(i)->text();
    return L;
}

void TOptiVektorForm::EditBounds(int Row)
{
    try {
        TVortanProject &P = FHost.Project();
        TVortanData &D = P.Data();
        // Row 0, from an Enter with no current row, ends here.
        if (Row < 1 || Row > D.N) return;
        const auto k = size_t(Row - 1);
        QString Name = QStringLiteral("x%1").arg(Row);
        double Lo = FLower[k], Up = FUpper[k];
        // An extern project's dialog starts from the record's bounds and variable name; otherwise
        // it starts from the bounds the view holds.
        if (P.IsExtern()) {
            Name = QString::fromStdString(P.Extern()->Name(Row - 1));
            Lo = D.XMin[k];
            Up = D.XMax[k];
        }
        // The record changes only when the dialog is confirmed and a bound differs. PassBounds
        // then sends the new bounds back through the host.
        if (ShowEditBoundsForm(this, Row, Name, Lo, Up) && (Lo != D.XMin[k] || Up != D.XMax[k])) {
            D.XMin[k] = Lo;
            D.XMax[k] = Up;
            D.Modified = true;
            FHost.PassBounds(1);
        }
        // Called for every valid row, edited or not.
        FHost.ShowLastGraphicWindow();
    } catch (const std::exception &) {
        // The bounds stay as they were.
    }
}

QWidget *TOptiVektorForm::Frame()
{
    // The MDI sub-window when the view sits in one, else the view itself, so sizes and closing act
    // on the visible frame.
    return qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
}

void TOptiVektorForm::Place(const QRect &R)
{
    QWidget *W = Frame();
    // The smallest size is the whole window's, its frame and title bar included.
    W->setMinimumSize(175, 220);
    // Leaves a maximised or minimised state so the rectangle applies to the normal geometry.
    W->showNormal();
    W->setGeometry(R);
    W->show();
}

void TOptiVektorForm::Arrange()
{
    Place(OptiVektorPlacement(FKind, FHost.MainClientSize(), FHost.ClientTopReserve()));
}

bool TOptiVektorForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // An Enter on the variable list edits the current row's bounds and goes no further.
    if (Watched == ui->lstVars && Event->type() == QEvent::KeyPress) {
        auto *K = static_cast<QKeyEvent *>(Event);
        if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
            EditBounds(ui->lstVars->indexOfTopLevelItem(ui->lstVars->currentItem()) + 1);
            return true;
        }
    } else if (Watched == ui->lstDetails && Event->type() == QEvent::FocusIn) {
        // Focusing the details list makes its first line current if none is.
        if (!ui->lstDetails->currentItem() && ui->lstDetails->count() > 0) ui->lstDetails->setCurrentRow(0);
    } else if (Event->type() == QEvent::ContextMenu) {
        FPopup->exec(static_cast<QContextMenuEvent *>(Event)->globalPos());
        return true;
    } else if (Event->type() == QEvent::MouseButtonPress) {
        // The press still goes on to the list after the view is activated.
        Activate();
    }
    return QWidget::eventFilter(Watched, Event);
}

// A click anywhere in the view makes it the area's active window, so the frame's commands (F8)
// act on it; a list that keeps the focus would not tell the frame by itself.
void TOptiVektorForm::Activate()
{
    auto *S = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (S && S->mdiArea() && S->mdiArea()->activeSubWindow() != S) S->mdiArea()->setActiveSubWindow(S);
}

void TOptiVektorForm::mousePressEvent(QMouseEvent *E)
{
    Activate();
    QWidget::mousePressEvent(E);
}

void TOptiVektorForm::closeEvent(QCloseEvent *E)
{
    // Shares the once-only guard with the destructor.
    if (!FClosed) {
        FClosed = true;
        FHost.VectorViewClosed(this);
    }
    E->accept();
}
