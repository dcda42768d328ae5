/*
 * Builds the launcher window from child widgets and starts one of two programs from a folder when
 * a button is clicked. The constructor creates the labels, lines and buttons and calls FormResize
 * once. FormResize hands the current widget sizes to MainFormLayout and applies the rectangles it
 * returns. It rescales the background picture only when its target size differs from FScaledSize.
 * Clicks go through StartProgram, which checks the file and then calls the replaceable FStarter.
 */
#include "bvkstart/MainForm.h"

#include "bvkstart/MainFormLayout.h"
#include "bvkstart/StartArt.h"
#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/Tools1Ui.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <exception>

namespace {

const QString FontName = QStringLiteral("Liberation Sans");

// Sizes are set in pixels rather than points, so text matches the pixel-based geometry that
// MainFormLayout computes.
QFont PixelFont(int Pixels, bool Bold = false, bool Underline = false)
{
    QFont F(FontName);
    F.setPixelSize(Pixels);
    F.setBold(Bold);
    F.setUnderline(Underline);
    return F;
}

// adjustSize fixes the label's size from its text here. FormResize later only moves these labels,
// so the lblFak height it reads comes from this call.
QLabel *WhiteLabel(QWidget *Parent, const char *Name, const QString &Text, const QFont &Font)
{
    auto *L = new QLabel(Text, Parent);
    L->setObjectName(QLatin1String(Name));
    L->setFont(Font);
    L->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    L->adjustSize();
    return L;
}

// autoFillBackground makes the white Window colour of the palette visible on a frame with no
// border. The frame's size comes only from the layout, which makes it one pixel high.
QFrame *WhiteLine(QWidget *Parent, const char *Name)
{
    auto *F = new QFrame(Parent);
    F->setObjectName(QLatin1String(Name));
    F->setFrameShape(QFrame::NoFrame);
    F->setAutoFillBackground(true);
    QPalette Pal = F->palette();
    Pal.setColor(QPalette::Window, Qt::white);
    F->setPalette(Pal);
    return F;
}

// The style sheet keeps a transparent 1 px border at all times. Because of this, the visible
// border on hover does not change the button's size or shift its content.
QToolButton *StartButton(QWidget *Parent, const char *Name, const QString &Caption,
                         const QString &Hint, const QImage &Glyph)
{
    auto *B = new QToolButton(Parent);
    B->setObjectName(QLatin1String(Name));
    B->setText(Caption);
    B->setToolTip(Hint);
    B->setAccessibleName(Caption);
    B->setIcon(QIcon(QPixmap::fromImage(Glyph)));
    B->setIconSize(QSize(32, 32));
    B->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B->setAutoRaise(true);
    B->setCursor(Qt::PointingHandCursor);
    B->setFont(PixelFont(19, false, true));
    B->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; background: transparent; border: 1px solid transparent;"
        " padding: 4px 8px; }"
        "QToolButton:hover { border-color: rgba(255, 255, 255, 140); }"
        "QToolButton:pressed { background: rgba(255, 255, 255, 40); }"));
    return B;
}

} // namespace

TMainForm::TMainForm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("SELKAN für Windows"));
    setFont(PixelFont(11));
    setAutoFillBackground(true);
    FProgramFolder = ProgramFileFolder();
    // This is the default starter. SetStarter can replace it, and StartProgram treats an empty
    // starter as a failure to start.
    FStarter = [](const QString &Program, const QStringList &Args) { return LaunchProgram(Program, Args); };

    // The unscaled picture stays in FBackground. The label only ever receives scaled copies made
    // in FormResize.
    FBackground = BackgroundPicture();
    imgSelkanBackground = new QLabel(this);
    imgSelkanBackground->setObjectName(QStringLiteral("imgSelkanBackground"));

    imgQRALogo = new QLabel(this);
    imgQRALogo->setObjectName(QStringLiteral("imgQRALogo"));
    imgQRALogo->setStyleSheet(QStringLiteral("background: transparent;"));
    imgQRALogo->setPixmap(QPixmap::fromImage(LogoPicture()));
    imgQRALogo->setScaledContents(true);
    // The logo is stretched to this fixed size, which FormResize passes to the layout as the logo
    // size.
    imgQRALogo->resize(206, 60);

    shpLinieOben = WhiteLine(this, "shpLinieOben");
    shpLinieUnten = WhiteLine(this, "shpLinieUnten");
    lblFak = WhiteLabel(this, "lblFak", QStringLiteral("Getriebetechnik"), PixelFont(16, true));
    lblInst = WhiteLabel(this, "lblInst",
                         QStringLiteral("Analyse, Synthese und Optimierung ebener Koppelgetriebe"),
                         PixelFont(16));
    lblSelkanFuerWindows = WhiteLabel(this, "lblSelkanFuerWindows", QStringLiteral("SELKAN für Windows"),
                                      PixelFont(61, true));
    lblSelkanFuerWindows->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    btnStartSelkan = StartButton(this, "btnStartSelkan", QStringLiteral("SELKAN"),
                                 QStringLiteral("SELKAN starten"), SelkanGlyph());
    btnStartVortan = StartButton(this, "btnStartVortan", QStringLiteral("VORTAN"),
                                 QStringLiteral("VORTAN starten"), VortanGlyph());
    // Right to left puts the glyph to the right of the caption.
    btnStartVortan->setLayoutDirection(Qt::RightToLeft);
    // Both buttons have one size, large enough for either caption.
    btnStartSelkan->resize(btnStartSelkan->sizeHint().expandedTo(btnStartVortan->sizeHint()));
    btnStartVortan->resize(btnStartSelkan->size());

    connect(btnStartSelkan, &QToolButton::clicked, this, &TMainForm::btnStartSelkanClick);
    connect(btnStartVortan, &QToolButton::clicked, this, &TMainForm::btnStartVortanClick);
    // Places everything once at construction, so the widgets have a geometry before any resize
    // event arrives.
    FormResize();
}

void TMainForm::SetProgramFolder(const QString &Folder)
{
    // An empty folder stays empty, and the bare program name is then passed on. Otherwise exactly
    // one slash is ensured: "a/b" becomes "a/b/", and "a/b/" is kept as it is.
    FProgramFolder = Folder;
    if (!FProgramFolder.isEmpty() && !FProgramFolder.endsWith(QLatin1Char('/')))
        FProgramFolder += QLatin1Char('/');
}

void TMainForm::SetStarter(TStarter Starter)
{
    FStarter = std::move(Starter);
}

void TMainForm::resizeEvent(QResizeEvent *Event)
{
    // The base handler runs first, then the layout for the new size.
    QWidget::resizeEvent(Event);
    FormResize();
}

void TMainForm::showEvent(QShowEvent *Event)
{
    // Lays out again when the window is shown, in addition to on each resize.
    QWidget::showEvent(Event);
    FormResize();
}

void TMainForm::FormResize()
{
    TMainFormLayoutInput In;
    In.Client = size();
    In.Picture = FBackground.size();
    In.Logo = imgQRALogo->size();
    In.FakHeight = lblFak->height();
    // The title uses its size hint because the layout resets its geometry each time. lblFak's
    // current height is used because adjustSize fixed it.
    In.TitleHeight = lblSelkanFuerWindows->sizeHint().height();
    In.Button = btnStartSelkan->size();
    const TMainFormLayout L = MainFormLayout(In);

    imgSelkanBackground->setGeometry(L.Background);
    // Scaling the 1500 by 1000 picture is the costly step, so it runs only when the background
    // size changes; a move alone just repositions the label. FScaledSize starts invalid, so the
    // first call always scales.
    if (L.Background.size() != FScaledSize) {
        FScaledSize = L.Background.size();
        imgSelkanBackground->setPixmap(QPixmap::fromImage(ScaleBackground(FBackground, FScaledSize)));
    }
    imgQRALogo->setGeometry(L.Logo);
    shpLinieOben->setGeometry(L.LinieOben);
    shpLinieUnten->setGeometry(L.LinieUnten);
    lblFak->move(L.Fak);
    lblInst->move(L.Inst);
    lblSelkanFuerWindows->setGeometry(L.Title);
    btnStartSelkan->setGeometry(L.StartSelkan);
    btnStartVortan->setGeometry(L.StartVortan);
}

void TMainForm::btnStartSelkanClick()
{
    StartProgram(QStringLiteral("selkanw"));
}

void TMainForm::btnStartVortanClick()
{
    StartProgram(QStringLiteral("vortanw"));
}

void TMainForm::StartProgram(const QString &Name)
{
    // Name is appended directly to the folder, which relies on the trailing slash that
    // SetProgramFolder adds.
    const QString Datei = FProgramFolder + Name;
    const QString Anzeige = Name + QStringLiteral(".exe");
    try {
        const QFileInfo Info(Datei);
        // A missing path or a directory gives the not-found message, and nothing is started.
        if (!Info.exists() || Info.isDir()) {
            ErrorMessage(QStringLiteral("Die Anwendung %1 konnte nicht gefunden werden!.").arg(Anzeige));
            return;
        }
        // Short-circuit order means the starter is called only for an executable file. No execute
        // permission, an empty starter or a starter returning false all give the same
        // could-not-start message.
        if (!Info.isExecutable() || !FStarter || !FStarter(Datei, {}))
            ErrorMessage(QStringLiteral("Die Anwendung %1 konnte nicht gestartet werden.").arg(Anzeige));
    } catch (const std::exception &) {
        ErrorMessage(QStringLiteral("Die Anwendung %1 konnte nicht gestartet werden.").arg(Anzeige));
    }
}
