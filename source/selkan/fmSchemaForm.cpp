/*
 * Shows a document record's linkage scheme at the current position and, beside it, an optional
 * diagram of one transmission quantity over all positions. Folgen subscribes to a TSknDokument,
 * and its notices reach DokumentGemeldet, which rebinds through Binden and SetDocument.
 * SetDocument resets the position count, the current position and FAllValid, then rebuilds the
 * scheme and the diagram. Steps, animation ticks from the TGrafikJob and mouse moves over the
 * diagram all change FGST and end in BuildScheme plus a status update. The diagram runs through
 * FillDiagramFunctions, LoadDiagramData into FX/FY/FShown/FCode, and then BuildDiagram, while
 * FAnimating gates most actions.
 */
#include "selkan/fmSchemaForm.h"

#include "selkan/SchemaFilm.h"
#include "selkan/SelkanSymbole.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/WerteTabelle.h"
#include "selkan/schema/GetriebeSchema.h"
#include "selkan/schema/KinDiagramm.h"
#include "shared/FlEditCo.h"
#include "shared/GrafikJob.h"
#include "shared/XMLPrefs.h"
#include "shared/graphics/Form_401.h"
#include "shared/graphics/GraBoxWC.h"
#include "shared/graphics/OTGraphics.h"
#include "shared/ui/IdleJobHost.h"
#include "shared/ui/ProgrammSymbole.h"
#include "shared/ui/Tools1Ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// True for three DGBArt output types. It selects the list of names in the function combo and adds
// 16 to FCode.
bool AbtriebLinear(int Typ) { return Typ == DGBArt::RRP || Typ == DGBArt::RPP || Typ == DGBArt::PRP; }

// Width 8 with 2 decimals, "." whatever the locale.
QString PanelZahl(double V) { return QString::fromStdString(DiagrammZahl(V)).rightJustified(8); }

// Right-justifies to width 4 without truncating, so 7 gives "   7" and 12345 stays "12345".
QString Rechts4(int V) { return QString::fromStdString(std::to_string(V)).rightJustified(4); }

} // namespace

// Builds the tool bar, the splitter with scheme and diagram boxes, and the status row, then wires
// the actions. The lambdas that use FMouseAxis and FIndikator only run on later events, so those
// objects can be created after the lambdas are connected.
TSchemaForm::TSchemaForm(QWidget *Parent, TCustomXMLPreferences &Prefs, const TGrafikFarben &Farben,
                         TThreadMaster *Master)
    : QWidget(Parent), FPrefs(Prefs), FFarben(Farben)
{
    // Without a thread master the form installs the idle job host and uses the global ThreadMaster
    // for its animation job.
    if (!Master) {
        InstallIdleJobHost();
        Master = &ThreadMaster();
    }
    FJob = std::make_unique<TGrafikJob>(*Master);
    // Job events are routed to GrafikJobEvent. The destructor clears this callback before stopping
    // the job.
    FJob->OnJobEvent = [this](TGrafikJob &, int Code) { GrafikJobEvent(Code); };

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar2"));
    l->addWidget(FToolBar);
    // Each action is a child of the form and carries an objectName, which is the key that Action()
    // later finds it by through findChild.
    auto act = [this](const char *Name, const QString &Hint, QStyle::StandardPixmap Icon) {
        auto *a = new QAction(WerkzeugSymbol(style()->standardIcon(Icon)), Hint, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        return a;
    };
    QAction *rev = act("aAnimRevStart", QStringLiteral("Rückwärtslauf"), QStyle::SP_MediaSeekBackward);
    QAction *prev = act("aPrevStep", QStringLiteral("Schritt rückwärts"), QStyle::SP_MediaSkipBackward);
    QAction *stop = act("aAnimStop", QStringLiteral("Stop"), QStyle::SP_MediaStop);
    QAction *next = act("aNextStep", QStringLiteral("Schritt vorwärts"), QStyle::SP_MediaSkipForward);
    QAction *start = act("aAnimStart", QStringLiteral("Vorwärtslauf"), QStyle::SP_MediaPlay);
    QAction *opt = act("aShowOptions", QStringLiteral("Einstellungen"), QStyle::SP_FileDialogDetailedView);
    QAction *col = act("aShowColors", QStringLiteral("Farbeinstellungen"), QStyle::SP_DesktopIcon);
    col->setIcon(FarbenSymbol());
    QAction *prn = act("aPrint", QStringLiteral("Drucken"), QStyle::SP_DialogSaveButton);
    prn->setIcon(DruckerSymbol());
    QAction *axis = act("aToggleAxisCross", QStringLiteral("Achsenkreuz anzeigen"), QStyle::SP_DialogHelpButton);
    QAction *dia = act("aToggleDiagramView", QStringLiteral("Übertragungsgrößen einblenden"), QStyle::SP_FileDialogContentsView);
    axis->setCheckable(true);
    dia->setCheckable(true);
    FToolBar->addActions({rev, prev, stop, next, start});
    FToolBar->addSeparator();
    FToolBar->addActions({opt, col, prn});
    FToolBar->addSeparator();
    FToolBar->addAction(axis);
    FToolBar->addSeparator();
    FToolBar->addAction(dia);
    FToolBar->addSeparator();
    FFunctions = new QComboBox(this);
    FFunctions->setObjectName(QStringLiteral("cbDiagramFunctions"));
    FFunctions->setAccessibleName(QStringLiteral("Übertragungsgröße"));
    FLineType = new QComboBox(this);
    FLineType->setObjectName(QStringLiteral("cbLineType"));
    FLineType->setToolTip(QStringLiteral("Darstellungsmodus"));
    FLineType->setAccessibleName(QStringLiteral("Darstellungsmodus"));
    FLineType->addItems({QStringLiteral("Spline"), QStringLiteral("Spline ohne Punkte"), QStringLiteral("Polygonzug"),
                         QStringLiteral("Polygonzug ohne Punkte"), QStringLiteral("Punktfolge")});
    // Index 2 ("Polygonzug") is the default. BuildDiagram maps it to straight segments with
    // points.
    FLineType->setCurrentIndex(2);
    // The widget actions are kept so that DiagrammAnzeigen can show the combos only while the
    // diagram is visible.
    FFunctionsAction = FToolBar->addWidget(FFunctions);
    FLineTypeAction = FToolBar->addWidget(FLineType);
    FToolBar->addSeparator();
    QAction *film = act("aShowMovieBar", QStringLiteral("Filmleiste anzeigen"), QStyle::SP_MediaVolume);
    film->setIcon(FilmSymbol());
    film->setCheckable(true);
    FToolBar->addAction(film);
    // The movie bar starts hidden, and the checkable "Filmleiste anzeigen" action drives its
    // visibility.
    FMovieBar = new TMovieToolBar(*this);
    l->addWidget(FMovieBar);
    FMovieBar->hide();
    connect(film, &QAction::toggled, FMovieBar, &QWidget::setVisible);

    // The scheme sits on the left and the diagram panel on the right. DiagrammAnzeigen hides and
    // shows the panel.
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FScheme = new TGraphBoxWC(FSplitter);
    FScheme->setObjectName(QStringLiteral("GraphBoxWCSheme"));
    FDiagramPanel = new QWidget(FSplitter);
    FDiagramPanel->setObjectName(QStringLiteral("pnlDiagram"));
    auto *dl = new QVBoxLayout(FDiagramPanel);
    dl->setContentsMargins(0, 0, 0, 0);
    FDiagram = new TGraphBoxWC(FDiagramPanel);
    FDiagram->setObjectName(QStringLiteral("GraphBoxWCDiagram"));
    dl->addWidget(FDiagram);
    FSplitter->addWidget(FScheme);
    FSplitter->addWidget(FDiagramPanel);
    l->addWidget(FSplitter, 1);

    auto *st = new QHBoxLayout;
    st->setContentsMargins(4, 2, 4, 2);
    const char *caps[3] = {"x:", "y:", "GST:"};
    const char *names[3] = {"PanelPosX", "PanelPosY", "PanelGST"};
    // FPanel[0] and FPanel[1] receive mouse world coordinates, and FPanel[2] receives
    // "position/count" from UpdateStatus.
    for (int i = 0; i < 3; ++i) {
        st->addWidget(new QLabel(QString::fromLatin1(caps[i]), this));
        auto *p = new QLabel(this);
        p->setObjectName(QString::fromLatin1(names[i]));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        // Each panel is at least as wide as ten zeros in the form's font.
        p->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        FPanel[static_cast<size_t>(i)] = p;
        st->addWidget(p);
    }
    // BuildScheme makes this label visible whenever no mechanism is drawn.
    FLabel1 = new QLabel(QStringLiteral("Kein Getriebe!"), this);
    FLabel1->setObjectName(QStringLiteral("Label1"));
    QFont f = FLabel1->font();
    f.setBold(true);
    FLabel1->setFont(f);
    st->addWidget(FLabel1);
    st->addStretch(1);
    l->addLayout(st);

    // Each handler repeats the FN > 1 && !FAnimating test that UpdateActions uses for enabling,
    // because triggered can also be fired directly.
    connect(rev, &QAction::triggered, this, [this] {
        if (FN > 1 && !FAnimating) StartAnimation(true);
    });
    connect(start, &QAction::triggered, this, [this] {
        if (FN > 1 && !FAnimating) StartAnimation(false);
    });
    connect(stop, &QAction::triggered, this, [this] { StopAnimation(false); });
    connect(prev, &QAction::triggered, this, [this] {
        if (FN > 1 && !FAnimating) StepPosition(true);
    });
    connect(next, &QAction::triggered, this, [this] {
        if (FN > 1 && !FAnimating) StepPosition(false);
    });
    connect(prn, &QAction::triggered, this, [this] { Drucken(); });
    // The axis mode is pushed into the record's options before the dialog opens and read back only
    // when the dialog reports acceptance.
    connect(opt, &QAction::triggered, this, [this] {
        if (!FDoc || FAnimating || !OnShowOptions) return;
        FDoc->Optionen.KoordinatenModus = static_cast<uint8_t>(FAxisMode);
        if (OnShowOptions(*this)) {
            FAxisMode = FDoc->Optionen.KoordinatenModus;
            RefreshView();
        }
    });
    connect(col, &QAction::triggered, this, [this] {
        if (FAnimating || !OnShowColors) return;
        if (OnShowColors(*this)) RedrawScheme();
    });
    connect(axis, &QAction::triggered, this, [this] { ToggleAxisCross(); });
    // When unbound, the expression is false, so the toggle can only hide the diagram. The QPointer
    // is needed because DiagrammAnzeigen processes events and the form may be gone by the time the
    // catch runs.
    connect(dia, &QAction::triggered, this, [this] {
        QPointer<TSchemaForm> self(this);
        try {
            SetDiagramIsVisible(!FDiagramVisible && FDoc);
        } catch (const std::exception &) {
            if (self) ErrorMessage(QStringLiteral("Das Diagramm konnte nicht angezeigt werden."));
        }
    });
    // A function change reloads the diagram only while it is shown. While hidden, the next
    // ShowDiagram reads the combo anyway.
    connect(FFunctions, &QComboBox::currentIndexChanged, this, [this] {
        if (FDiagramVisible) ShowDiagram();
    });
    // A line-type change rebuilds the diagram and then redraws the position marker on it.
    connect(FLineType, &QComboBox::currentIndexChanged, this, [this] {
        if (!FDiagramVisible) return;
        ShowDiagram();
        UpdateMarker();
    });

    // The scheme: buffered, the mouse shows world coordinates and drives the cross-hair.
    TPaintBoxWC *sb = FScheme->PaintBox();
    sb->BufferMode = 1;
    // The panels show the scheme's world coordinates under the mouse. The cross-hair follows the
    // mouse except during animation.
    FScheme->SetOnMouseMoveWC([this](QObject *, TShiftState, int, int, double X, double Y) {
        FPanel[0]->setText(PanelZahl(X));
        FPanel[1]->setText(PanelZahl(Y));
        FMouseAxis->SetActive(!FAnimating);
    });
    // A left press switches the cross-hair off, and the release switches it back on according to
    // FAxisCross.
    sb->OnMouseDown = [this](QObject *, Qt::MouseButton B, TShiftState, int, int) {
        if (B == Qt::LeftButton) FMouseAxis->SetActive(false);
    };
    // Each left click flips the cross-hair between pinned and free.
    sb->OnMouseUp = [this](QObject *, Qt::MouseButton B, TShiftState, int, int) {
        if (B != Qt::LeftButton) return;
        FMouseAxis->SetActive(FAxisCross);
        FMouseAxis->SetFixedPosition(!FMouseAxis->FixedPosition());
        FScheme->update();
    };
    FMouseAxis = new TPaintBoxWCMouseAxis(this);
    FMouseAxis->SetPaintBoxWC(sb);

    // The diagram: mouse zoom, the position indicator moves the scheme.
    TPaintBoxWC *db = FDiagram->PaintBox();
    // Zoom limits 1 to 20. ShowDiagram sets the same values again after every rebuild.
    db->SetMouseZoom(true);
    db->ZoomMin = 1.0;
    db->ZoomMax = 20.0;
    FDiagram->SetOnMouseMoveWC([this](QObject *, TShiftState, int, int, double X, double Y) { DiagramMouseMove(X, Y); });
    // A left press pins the indicator only when it was free and the axis cross is on. Otherwise it
    // frees the indicator.
    db->OnMouseDown = [this](QObject *, Qt::MouseButton B, TShiftState, int, int) {
        if (B != Qt::LeftButton) return;
        FIndikator->SetShowMouseAxis(false);
        FIndikator->SetFixedPosition(!FIndikator->FixedPosition() && FAxisCross);
        FDiagram->update();
    };
    db->OnMouseUp = [this](QObject *, Qt::MouseButton B, TShiftState, int, int) {
        if (B != Qt::LeftButton) return;
        FIndikator->SetShowMouseAxis(FAxisCross);
        FDiagram->update();
    };
    FIndikator = new TPaintBoxWCGSTIndikator(this);
    FIndikator->SetPaintBoxWC(db);
    FIndikator->SetShowIndikator(true);
    // Gives the indicator the position nearest to x, with its x and the value of the first shown
    // curve. When there are no positions, GST is 0 and xpos and ypos stay untouched. In the
    // combined view only curve 0 is marked shown, so the marker sits on the position curve.
    FIndikator->OnGetGST = [this](QObject *, double x, double, int &GST, double &xpos, double &ypos) {
        GST = NearestPosition(x);
        if (GST < 1) return;
        xpos = FX[static_cast<size_t>(GST - 1)];
        ypos = 0;
        for (int c = 0; c < 3; ++c)
            if (FShown[static_cast<size_t>(c)]) {
                ypos = FY[static_cast<size_t>(c)][static_cast<size_t>(GST - 1)];
                break;
            }
    };

    // Resizing the scheme box zooms it to fit.
    FScheme->installEventFilter(this);

    // These minimum sizes are the same lower bounds that PlaceWindow uses.
    setMinimumSize(460, 345);
    UpdateCaption();
    FLabel1->hide();
    SetDiagramIsVisible(false);
    UpdateActions();
    UpdateStatus();
    BuildScheme();
}

// Unsubscribes first so no document notice reaches a dying form. It clears the job callback before
// Stop so a stop event is not handled, and it detaches both overlays from their paint boxes.
TSchemaForm::~TSchemaForm()
{
    Folgen(nullptr);
    FJob->OnJobEvent = nullptr;
    FJob->Stop();
    FIndikator->SetPaintBoxWC(nullptr);
    FMouseAxis->SetPaintBoxWC(nullptr);
}

bool TSchemaForm::eventFilter(QObject *W, QEvent *E)
{
    // Queued so the zoom runs after the resize has been processed and the box has its new size.
    if (W == FScheme && E->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, [this] { FScheme->ZoomToFit(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(W, E);
}

QAction *TSchemaForm::Action(const char *Name) const { return findChild<QAction *>(QString::fromLatin1(Name)); }

void TSchemaForm::PlaceWindow(int ClientWidth, int FreeHeight)
{
    // For example, ClientWidth 1200 gives w = lround(800.4) = 800 and x = 1200 - 800 - 6 = 394.
    // ClientWidth 600 gives 400, raised to 460, so x = 134. ClientWidth 400 gives x = max(0, -66)
    // = 0.
    const int w = std::max(460, static_cast<int>(std::lround(0.667 * ClientWidth)));
    const int h = std::max(345, FreeHeight);
    // Moves the parent widget when there is one, so the whole frame is placed rather than only the
    // form.
    QWidget *frame = parentWidget() ? parentWidget() : this;
    frame->setGeometry(std::max(0, ClientWidth - w - 6), 0, w, h);
}

void TSchemaForm::SetProjektText(const QString &Text)
{
    FProjektText = Text;
    UpdateCaption();
}

void TSchemaForm::Folgen(TSknDokument *Dok)
{
    // The same document again is a no-op. The old subscription is cancelled before the pointer
    // changes, and FAbo is reset even when unbinding.
    if (Dok == FDokument) return;
    if (FDokument) FDokument->Abbestellen(FAbo);
    FDokument = Dok;
    FAbo = 0;
    if (!Dok) return;
    // FAbo keeps the subscription handle that Abbestellen needs later.
    FAbo = Dok->Abonnieren([this](TSknDokument &, TDokAenderung A) { DokumentGemeldet(A); });
    SetProjektText(QString::fromStdString(Dok->ProjektText()));
    // A new document's window stays unbound until its first run has finished.
    if (ZustandMitErgebnis(Dok->Zustand())) SetDocument(&Dok->Daten());
}

void TSchemaForm::Binden()
{
    // Binds to the record only while the document's state has results. Otherwise it unbinds, which
    // also hides the diagram but keeps FDiagramWanted.
    SetDocument(FDokument && ZustandMitErgebnis(FDokument->Zustand()) ? &FDokument->Daten() : nullptr);
}

void TSchemaForm::DokumentGemeldet(TDokAenderung A)
{
    switch (A) {
    case TDokAenderung::Name:
        SetProjektText(QString::fromStdString(FDokument->ProjektText()));
        break;
    case TDokAenderung::Zustand:
        // Unbound while the results are out of date or a run goes on (states 1 and 2).
        if (FDokument->Zustand() != TDokZustand::Neu) Binden();
        break;
    case TDokAenderung::Inhalt:
        // A replaced record (an optimisation taken over) is drawn anew from its first position.
        if (FDoc) Binden();
        break;
    // Unsubscribes from within the document's own notice and clears FDokument, so the
    // Folgen(nullptr) in closeEvent finds nothing left to cancel.
    case TDokAenderung::Schluss: {
        // The document goes: nothing of it is kept, and the window closes with it.
        FDokument->Abbestellen(FAbo);
        FDokument = nullptr;
        FAbo = 0;
        SetDocument(nullptr);
        QWidget *Rahmen = parentWidget() ? parentWidget() : this;
        Rahmen->close();
        break;
    }
    // These notices change nothing that this window shows.
    case TDokAenderung::Analyse:
    case TDokAenderung::Bearbeitet:
    case TDokAenderung::Vermerkt:
        break;
    }
}

void TSchemaForm::UpdateCaption()
{
    // For example, the project text "Projekt1" gives the title "Projekt1 - Getriebeschema".
    setWindowTitle(FProjektText.isEmpty() ? QStringLiteral("Getriebeschema")
                                          : FProjektText + QStringLiteral(" - Getriebeschema"));
}

void TSchemaForm::UpdateActions()
{
    // Stepping and animation need at least two positions and no running animation. Printing is
    // also off while the diagram is shown or a print is underway.
    const bool mehr = FN > 1 && !FAnimating;
    Action("aAnimRevStart")->setEnabled(mehr);
    Action("aPrevStep")->setEnabled(mehr);
    Action("aNextStep")->setEnabled(mehr);
    Action("aAnimStart")->setEnabled(mehr);
    Action("aAnimStop")->setEnabled(FAnimating);
    Action("aShowOptions")->setEnabled(FDoc && !FAnimating);
    Action("aPrint")->setEnabled(FDoc && !FAnimating && !FDiagramVisible && !FPrinting);
    Action("aShowColors")->setEnabled(!FAnimating);
}

// For example, FGST 3 and FN 24 give "   3/  24".
void TSchemaForm::UpdateStatus() { FPanel[2]->setText(Rechts4(FGST) + QStringLiteral("/") + Rechts4(FN)); }

void TSchemaForm::SetDocument(TGetriebeDaten *Doc)
{
    // Stops a running or pending animation before the record changes, so no tick steps through a
    // record that is being replaced. No close is requested.
    if (FAnimating || FJob->State() == TIdleJob::jsRunning) StopAnimation(false);
    FDoc = Doc;
    FGST = 1;
    FN = 0;
    FAllValid = false;
    if (Doc) {
        // FN is clamped to 0..MaxStellungen because FX and FY hold only MaxStellungen entries.
        FN = std::clamp(Doc->Steuerung.Stellungen, 0, MaxStellungen);
        FAllValid = FN > 0;
        bool first = true;
        // FGST becomes the first analysed position, and FAllValid holds only if every position
        // 1..FN is analysed. For example, with FN = 5 and positions 1 and 2 not analysed, FGST = 3
        // and FAllValid is false. If none is analysed, FGST stays 1.
        for (int k = 1; k <= FN; ++k) {
            const bool ok = StellungAnalysiert(*Doc, k);
            if (ok && first) {
                FGST = k;
                first = false;
            }
            FAllValid = FAllValid && ok;
        }
    }
    UpdateActions();
    UpdateStatus();
    // The scheme is built before ZoomToFit so the zoom fits the new graphics.
    BuildScheme();
    FScheme->ZoomToFit();
    // With no record this hides the diagram, and the earlier choice in FDiagramWanted brings it
    // back on the next binding.
    FillDiagramFunctions();
    // Bound again after an edit or a run: the diagram the user had on comes back with the new
    // curves.
    if (FDoc && FDiagramWanted && !FDiagramVisible)
        DiagrammAnzeigen(true);
    else
        ShowDiagram();
}

// Collects the bounding box of every graphic that has dimensions and counts them. With none, all
// four values stay 0. The text block is placed in pixels from the paint box's right edge.
void TSchemaForm::AddBauraumBox(OTGraphCollection &C)
{
    TRectWC r{0, 0, 0, 0};
    bool init = false;
    for (OTGraphic *g = C.First(); g; g = g->Next) {
        if (!g->HasDimensions() || !g->ConsiderDimensions) continue;
        TRectWC e{0, 0, 0, 0};
        g->GetDimensions(e);
        // The first box initialises r, so the zero start values never pull the minimum or maximum.
        if (!init) {
            r = e;
            init = true;
        } else {
            r.xmin = std::min(r.xmin, e.xmin);
            r.xmax = std::max(r.xmax, e.xmax);
            r.ymin = std::min(r.ymin, e.ymin);
            r.ymax = std::max(r.ymax, e.ymax);
        }
    }
    // The heading sits at y 20 and the four rows at y 34, 48, 62 and 76, with names 120 px and
    // values 85 px from the right.
    const int w = FScheme->PaintBox()->PixelWidth();
    const QRgb sw = qRgb(0, 0, 0), weiss = qRgb(255, 255, 255);
    C.Add(std::make_unique<OTText>(w - 126, 20, 9, sw, weiss, "Bauraum [mm]:"));
    const char *n[4] = {"x_min", "x_max", "y_min", "y_max"};
    const double v[4] = {r.xmin, r.xmax, r.ymin, r.ymax};
    for (int i = 0; i < 4; ++i) {
        C.Add(std::make_unique<OTText>(w - 120, 34 + 14 * i, 9, sw, weiss, n[i]));
        C.Add(std::make_unique<OTText>(w - 85, 34 + 14 * i, 9, sw, weiss, "= " + FltToStr(v[i], 5)));
    }
}

void TSchemaForm::BuildScheme()
{
    // The multiple-position option is read from the settings on every build, so a changed setting
    // takes effect at the next redraw.
    FShowMultiple = FPrefs.GetBoolean("GraphicOptions", "ShowMultipleGST", false);
    auto c = std::make_unique<OTGraphCollection>();
    AddSchemeAxes(*c, FFarben, FAxisMode);
    // Only the axes are added unless the current position is in range and analysed. In that case
    // the "Kein Getriebe!" label is shown.
    const bool zeichnen = FDoc && FGST >= 1 && FGST <= FN && StellungAnalysiert(*FDoc, FGST);
    if (zeichnen) {
        TGetriebeDaten &d = *FDoc;
        // Positions that are not analysed are skipped, so the multiple view can have gaps.
        auto mech = [&](int k) {
            if (k >= 1 && k <= FN && StellungAnalysiert(d, k)) AddMechanism(*c, FFarben, d, k);
        };
        if (FShowMultiple) {
            // The document's "Gliednummern" and "Gelenkbezeichnungen" are off for the earlier
            // positions only, and come back even when a builder throws.
            bool &nr = d.Optionen.GrafikOptionen[6], &bez = d.Optionen.GrafikOptionen[10];
            // The init-captures take the old values when the guard is made, before both flags are
            // cleared below.
            const auto zurueck = qScopeGuard([&nr, &bez, altNr = nr, altBez = bez] {
                nr = altNr;
                bez = altBez;
            });
            nr = bez = false;
            // Positions 1..FGST-1 are added before the current one, so the multiple view shows the
            // path up to the current position.
            for (int k = 1; k < FGST; ++k) mech(k);
        }
        mech(FGST);
        // Prescribed and plane positions, and the overlays further down, are added only when every
        // position is analysed.
        if (FAllValid) {
            AddPrescribedPositions(*c, FFarben, d, FGST, FPrefs);
            AddPlanePositions(*c, FFarben, d, FGST, FPrefs);
        }
        // The box covers only what the collection holds at this point. Coupler paths, vectors,
        // forces and poles are added after it and are not included.
        if (FShowMultiple) AddBauraumBox(*c);
        if (FAllValid) {
            AddCouplerPaths(*c, FFarben, d, FGST, FPrefs);
            AddVelocityVectors(*c, FFarben, d, FGST, FPrefs);
            AddAccelerationVectors(*c, FFarben, d, FGST, FPrefs);
            AddForceArrows(*c, FFarben, d, FGST);
            AddPoles(*c, FFarben, d, FGST, FPrefs);
        }
    }
    // The unique_ptr gives up the collection to SetGraphCollection. BuildScheme alone does not
    // call Redraw.
    FScheme->PaintBox()->SetGraphCollection(c.release());
    FLabel1->setVisible(!zeichnen);
}

// Rebuilds and then repaints, which is what a colour or option change needs.
void TSchemaForm::RedrawScheme()
{
    BuildScheme();
    FScheme->PaintBox()->Redraw();
}

// FillDiagramFunctions resets the function selection to the first entry before the diagram and
// scheme are redrawn.
void TSchemaForm::RefreshView()
{
    FillDiagramFunctions();
    ShowDiagram();
    RedrawScheme();
}

// The direction is recorded so a following animation tick continues from it. StellungSchritt gives
// the next position.
void TSchemaForm::StepPosition(bool Backward)
{
    FBackward = Backward;
    SetPosition(StellungSchritt(FGST, FN, Backward));
}

void TSchemaForm::SetPosition(int k)
{
    // The position is clamped to 1..max(1, FN). With FN 10, k = 0 gives 1 and k = 12 gives 10.
    // With FN 0 it is always 1.
    FGST = std::clamp(k, 1, std::max(1, FN));
    // The indicator is unpinned so the diagram marker follows the new position.
    FIndikator->SetFixedPosition(false);
    UpdateMarker();
    BuildScheme();
    UpdateStatus();
    FScheme->PaintBox()->Redraw();
}

// Only starts the job. FAnimating and the action states change when the jeStarted event arrives.
void TSchemaForm::StartAnimation(bool Backward)
{
    FBackward = Backward;
    FJob->Start();
}

void TSchemaForm::StopAnimation(bool ClosePending)
{
    // A pending close is carried out when jeStopped arrives. A new jeStarted clears it.
    if (ClosePending) FClosePending = true;
    FJob->Stop();
}

void TSchemaForm::GrafikJobEvent(int Code)
{
    switch (Code) {
    case TGrafikJob::jeStarted:
        // FLastBackward keeps the direction the run started with, while FBackward may change at
        // each tick.
        FLastBackward = FBackward;
        FClosePending = false;
        FAnimating = true;
        FScheme->SetAnimating(true);
        UpdateActions();
        break;
    case TGrafikJob::jeStopped:
        FAnimating = false;
        FScheme->SetAnimating(false);
        UpdateActions();
        if (FClosePending) {
            FClosePending = false;
            // The close is deferred and guarded by a QPointer, because this handler runs inside
            // the job's stop and the frame may go away meanwhile.
            QPointer<QWidget> w(parentWidget() ? parentWidget() : this);
            QMetaObject::invokeMethod(w, [w] {
                if (w) w->close();
            }, Qt::QueuedConnection);
        }
        break;
    case TGrafikJob::jeTick: {
        // A tick without a record or without positions ends the run.
        if (!FDoc || FN < 1) {
            FJob->Stop();
            break;
        }
        const auto &o = FDoc->Optionen.GrafikOptionen;
        // AnimationsSchritt decides the next direction and whether to stop, from the position, the
        // count, the direction and two of the record's graphics options.
        const TAnimSchritt s = AnimationsSchritt(FGST, FN, FBackward, o[2], o[1]);
        FBackward = s.Backward;
        StepPosition(s.Backward);
        if (s.Stop) FJob->Stop();
        break;
    }
    default:
        break;
    }
}

void TSchemaForm::closeEvent(QCloseEvent *E)
{
    // A running animation is stopped before the base class handles the close.
    if (FAnimating) FJob->Stop();
    QWidget::closeEvent(E);
    // A closed window listens no more.
    if (E->isAccepted()) Folgen(nullptr);
}

bool TSchemaForm::Drucken()
{
    QAction *a = Action("aPrint");
    // The enabled check covers the other UpdateActions conditions as well, for example that the
    // diagram is not shown.
    if (!FDoc || FAnimating || FPrinting || !a->isEnabled()) return false;
    // After the settings dialog and in the handler, self is checked, and once the form is gone no
    // member is touched.
    QPointer<TSchemaForm> self(this);
    FPrinting = true;
    a->setEnabled(false);
    bool gedruckt = false;
    try {
        TPaintBoxWC *pb = FScheme->PaintBox();
        TForm401Data d;
        d.ScaleMode = 2;
        const TRectWC v = pb->VisibleWindow();
        // Orientation is chosen from the visible window: 2 when it is wider than high, otherwise
        // 1.
        d.Orientation = (v.xmax - v.xmin) > (v.ymax - v.ymin) ? 2 : 1;
        // For example, position 3 of 24 gives "Getriebeschema, GST 3/24".
        d.Line2 = "Getriebeschema, GST " + std::to_string(FGST) + "/" + std::to_string(FN);
        d.Window = v;
        bool ok = false;
        ShowDruckEinstellungen(this, ok, d, FPrefs.GetText("IniFiles", "SKNIniFile"));
        if (ok && self && FDoc) {
            ApplyPrintSettings(*pb, d);
            pb->AxisNameX.clear();
            pb->AxisNameY.clear();
            pb->PrintAnnotations = false;
            pb->Print();
            gedruckt = true;
        }
    } catch (const std::exception &) {
        if (self) ErrorMessage(QStringLiteral("Das Getriebeschema konnte nicht gedruckt werden."));
        gedruckt = false;
    }
    // If the form was destroyed during printing, it returns false without touching members.
    if (!self) return false;
    FPrinting = false;
    UpdateActions();
    return gedruckt;
}

void TSchemaForm::ToggleAxisCross()
{
    // Toggling also unpins both the scheme cross-hair and the diagram indicator, and syncs the
    // action's check mark.
    FAxisCross = !FAxisCross;
    FMouseAxis->SetShowAxis(FAxisCross);
    FMouseAxis->SetActive(FAxisCross);
    FMouseAxis->SetFixedPosition(false);
    FIndikator->SetShowMouseAxis(FAxisCross);
    FIndikator->SetFixedPosition(false);
    Action("aToggleAxisCross")->setChecked(FAxisCross);
    FScheme->update();
    FDiagram->update();
}

void TSchemaForm::SetDiagramIsVisible(bool V)
{
    // FDiagramWanted keeps the user's choice, while DiagrammAnzeigen sets only the actual
    // visibility. SetDocument uses the former to show the diagram again after rebinding.
    FDiagramWanted = V;
    DiagrammAnzeigen(V);
}

void TSchemaForm::DiagrammAnzeigen(bool V)
{
    QPointer<TSchemaForm> self(this);
    const bool war = FDiagramVisible;
    FDiagramVisible = V;
    FDiagramPanel->setVisible(V);
    // Only on opening is the width split evenly. For example, 801 px gives {401, 400}.
    if (V && !war) {
        const int w = FSplitter->width();
        FSplitter->setSizes({w - w / 2, w / 2});
    }
    Action("aToggleDiagramView")->setChecked(V);
    FFunctionsAction->setVisible(V);
    FLineTypeAction->setVisible(V);
    // The axis-cross check mark is re-synced with FAxisCross whenever the view changes.
    Action("aToggleAxisCross")->setChecked(FAxisCross);
    UpdateActions();
    FScheme->ZoomToFit();
    if (V) {
        ShowDiagram();
        // Lets pending layout events give the diagram box its size before the marker is drawn.
        // This can destroy the form, hence the check that follows.
        QApplication::processEvents();
        if (!self) return;
        UpdateMarker();
    }
}

void TSchemaForm::FillDiagramFunctions()
{
    // Signals are blocked so clear and addItems do not fire currentIndexChanged and redraw with
    // stale data.
    const QSignalBlocker b(FFunctions);
    FFunctions->clear();
    if (!FDoc) {
        // Hidden while unbound; the user's choice stays for the next binding.
        if (FDiagramVisible) DiagrammAnzeigen(false);
        return;
    }
    const int k = FDoc->Struktur.AktDGB;
    // An out-of-range DGB index selects the non-linear list of names.
    const bool lin = k >= 1 && k <= MaxDGB && AbtriebLinear(FDoc->Struktur.DGBTyp[k]);
    FFunctions->addItems(UeGroessenNamen(lin));
    FFunctions->setCurrentIndex(0);
}

void TSchemaForm::LoadDiagramData()
{
    // An empty combo reports -1, which is read as function 0.
    const int a = std::max(0, FFunctions->currentIndex());
    const TGetriebeDaten &d = *FDoc;
    const TAntriebsVariable v = AntriebsVariable(d, true);
    FX = v.X;
    const int an = d.Struktur.Antrieb;
    const bool weg = an == Antriebsart::Gleitstein || an == Antriebsart::Kreuzstein || an == Antriebsart::Kolben;
    // FXKind is 2 when Steuerung.Modus is 4, 1 for Gleitstein, Kreuzstein and Kolben drives, and 0
    // otherwise.
    FXKind = d.Steuerung.Modus == 4 ? 2 : (weg ? 1 : 0);
    FShown = {false, false, false};
    FTransformed = false;
    for (auto &y : FY) y.fill(0);
    const int k = d.Struktur.AktDGB;
    // Without a result for the current DGB it returns with all curves zeroed and hidden.
    const TDGBErgebnis *g = (k >= 1 && k <= MaxDGB) ? d.Analyse.DGB[k].get() : nullptr;
    if (!g) return;
    const int n = FN;
    // Copies the 1-based series s[1..n] into the 0-based FY[c][0..n-1] and marks curve c shown.
    auto kopie = [&](const TGstDoubles &s, int c) {
        for (int i = 1; i <= n; ++i) FY[static_cast<size_t>(c)][static_cast<size_t>(i - 1)] = s[i];
        FShown[static_cast<size_t>(c)] = true;
    };
    // With n = 0 the span stays at 1e308 and -1e308.
    auto spanne = [&](int c, double &mn, double &mx) {
        mn = 1e308, mx = -1e308;
        for (int i = 0; i < n; ++i) {
            mn = std::min(mn, FY[static_cast<size_t>(c)][static_cast<size_t>(i)]);
            mx = std::max(mx, FY[static_cast<size_t>(c)][static_cast<size_t>(i)]);
        }
    };
    double pmin = 0, pmax = 0;
    if (a == 0 || a == 3) {
        kopie(g->Lage, 0);
        spanne(0, pmin, pmax);
        const int kl = d.Aufgabe.Definiert ? d.Aufgabe.Klasse : 0;
        // The combined view centres the position curve. For example, values 10..30 give m = 20,
        // and the curve becomes -10..10 with pmin = -10 and pmax = 10.
        if (a == 3) {
            const double m = (pmin + pmax) / 2;
            for (int i = 0; i < n; ++i) FY[0][static_cast<size_t>(i)] -= m;
            pmin -= m;
            pmax -= m;
        } else if (kl >= 5 && kl <= 8) {
            for (int i = 0; i < n; ++i) FY[0][static_cast<size_t>(i)] -= pmin;
            FTransformed = true;
        }
    }
    if (a == 1 || a == 3) kopie(g->Geschw, 1);
    if (a == 2 || a == 3) kopie(g->Beschl, 2);
    // The curves from Geschw and Beschl are scaled to the position span, without shifting. For
    // example, a position span of 20 and a span of 4 give a factor of 5. Nearly flat curves (span
    // ≤ 1e-6) stay as they are.
    if (a == 3) {
        for (int c = 1; c <= 2; ++c) {
            double mn = 0, mx = 0;
            spanne(c, mn, mx);
            if (mx - mn > 1e-6)
                for (int i = 0; i < n; ++i) FY[static_cast<size_t>(c)][static_cast<size_t>(i)] *= (pmax - pmin) / (mx - mn);
        }
        // All three curves are drawn, but only curve 0 counts as shown, so the marker and OnGetGST
        // use the position curve.
        FShown = {true, false, false};
    }
    // The selection is encoded with +16 for linear outputs. For example, a = 2 with a linear
    // output gives 18, and FCode % 16 gives back 2.
    FCode = a + (AbtriebLinear(d.Struktur.DGBTyp[std::clamp(k, 1, MaxDGB)]) ? 16 : 0);
}

void TSchemaForm::BuildDiagram()
{
    const TGetriebeDaten &d = *FDoc;
    // Both display switches are read from the settings on each build.
    const bool sollIst = FPrefs.GetBoolean("GraphicOptions", "ShowSollIstFehler", true);
    const bool nummern = FPrefs.GetBoolean("GraphicOptions", "UeFShowPointNumbers", true);
    auto c = std::make_unique<OTGraphCollection>();
    c->Add(std::make_unique<OTRasterXY>(qRgb(0xC0, 0xC0, 0xC0)));
    const int lt = FLineType->currentIndex();
    // Line types: 0 is spline with points, 1 spline, 2 polygon with points, 3 polygon, and 4
    // points only.
    const bool smooth = lt <= 1, curve = lt <= 3, points = lt == 0 || lt == 2 || lt == 4;
    static const QRgb farbe[3] = {qRgb(0, 0, 0xFF), qRgb(0xFF, 0, 0), qRgb(0, 0x80, 0)};
    static const QRgb hell[3] = {qRgb(0xA6, 0xCA, 0xF0), qRgb(0xFF, 0xA0, 0xA0), qRgb(0x80, 0xFF, 0x80)};
    const int a = FCode % 16;
    const int n = FN;
    // Computed curves are drawn only when the analysis reports no errors. Target points are still
    // drawn.
    if (d.Analyse.Fehlerzahl == 0) {
        for (int q = 0; q < 3; ++q) {
            // Curve q is drawn when it is the selected one, or all three in the combined view.
            if (!(a == q || a == 3)) continue;
            c->Add(std::make_unique<OTDiscreetFunc>(FX.data(), FY[static_cast<size_t>(q)].data(), n, MaxStellungen,
                                                    smooth, points, curve, farbe[q]));
            if (nummern)
                for (int i = 1; i <= n; ++i)
                    c->Add(std::make_unique<OTTextWC>(std::to_string(i), qRgb(255, 255, 255), qRgb(0, 0, 0), 9,
                                                      FX[static_cast<size_t>(i - 1)],
                                                      FY[static_cast<size_t>(q)][static_cast<size_t>(i - 1)]));
        }
    }
    const TOptimierungsAufgabe &t = d.Aufgabe;
    // Catalogue row 2a+1 flags a target at position i and row 2a holds its value. For example, a =
    // 1 reads rows 3 and 2. Only positions up to min(Anzahl, n) are read.
    if (t.Definiert && KlasseUebertragung(t.Klasse) && a <= 2) {
        std::array<double, MaxStellungen> zx{}, zy{};
        int m = 0;
        const auto &kat = t.Katalog;
        for (int i = 1; i <= std::min<int>(kat.Anzahl, n); ++i) {
            if (kat.T[2 * a + 1][i] == 0) continue;
            zx[static_cast<size_t>(m)] = FX[static_cast<size_t>(i - 1)];
            zy[static_cast<size_t>(m)] = kat.T[2 * a][i];
            // Draws a line at the same x from the computed value to the target value.
            if (sollIst)
                c->Add(std::make_unique<OTLine>(qRgb(0, 0, 0), zx[static_cast<size_t>(m)],
                                                FY[static_cast<size_t>(a)][static_cast<size_t>(i - 1)],
                                                zx[static_cast<size_t>(m)], zy[static_cast<size_t>(m)], 1));
            if (nummern)
                c->Add(std::make_unique<OTTextWC>(std::to_string(i) + "*", qRgb(255, 255, 255), qRgb(0, 0, 0), 9,
                                                  zx[static_cast<size_t>(m)], zy[static_cast<size_t>(m)]));
            ++m;
        }
        // The collected targets are drawn as points joined by straight lines, in the light colour
        // of their curve.
        if (m > 0)
            c->Add(std::make_unique<OTDiscreetFunc>(zx.data(), zy.data(), m, MaxStellungen, false, true, true, hell[a]));
    }
    if (FTransformed)
        c->Add(std::make_unique<OTText>(10, 10, 9, qRgb(0x80, 0x80, 0x80), qRgb(255, 255, 255),
                                        "Übertragungsfunktion transformiert"));
    FDiagram->PaintBox()->SetGraphCollection(c.release());
}

void TSchemaForm::ShowDiagram()
{
    // Does nothing while unbound or hidden, so LoadDiagramData and BuildDiagram always have a
    // record.
    if (!FDoc || !FDiagramVisible) return;
    LoadDiagramData();
    BuildDiagram();
    TPaintBoxWC *pb = FDiagram->PaintBox();
    // Non-isotropic, so x and y are scaled separately to fit.
    pb->Isotropic = false;
    pb->ZoomMin = 1.0;
    pb->ZoomMax = 20.0;
    FDiagram->ZoomToFit();
    pb->SetMouseZoom(true);
    // Code 3, the combined view, keeps only the zero line on the y-axis.
    FDiagram->SetShowOnlyYZero(FCode % 16 == 3);
}

void TSchemaForm::UpdateMarker()
{
    // The marker axis is hidden first, so an early return leaves it hidden.
    FIndikator->SetShowMouseAxis(false);
    if (!FDiagramVisible || !FDoc || FGST < 1) return;
    // The whole diagram is rebuilt on every marker update, which includes each step while the
    // diagram is shown.
    ShowDiagram();
    // The mouse axis shows only when the indicator is pinned and the axis cross is on.
    FIndikator->SetShowMouseAxis(FIndikator->FixedPosition() && FAxisCross);
    for (int c = 0; c < 3; ++c)
        if (FShown[static_cast<size_t>(c)]) {
            FIndikator->DrawIndikator(FX[static_cast<size_t>(FGST - 1)],
                                      FY[static_cast<size_t>(c)][static_cast<size_t>(FGST - 1)]);
            break;
        }
}

// Returns the 1-based position whose x is nearest. Ties go to the lower index because the test is
// strict: with FX {0, 10, 20}, X = 5 gives 1. With FN 0 it returns 0.
int TSchemaForm::NearestPosition(double X) const
{
    int best = 0;
    double dist = 1e99;
    for (int i = 1; i <= FN; ++i) {
        const double dd = std::fabs(FX[static_cast<size_t>(i - 1)] - X);
        if (dd < dist) {
            dist = dd;
            best = i;
        }
    }
    return best;
}

void TSchemaForm::DiagramMouseMove(double X, double Y)
{
    // With analysis errors, the indicator is inactive and the scheme does not follow the mouse.
    const bool fehler = FDoc && FDoc->Analyse.Fehlerzahl != 0;
    FIndikator->SetActive(!FAnimating && !fehler);
    if (FAnimating || !FDoc) return;
    FPanel[0]->setText(PanelZahl(X));
    FPanel[1]->setText(PanelZahl(Y));
    FIndikator->SetShowMouseAxis(FAxisCross);
    // A pinned indicator keeps the current position.
    if (FIndikator->FixedPosition() || fehler) return;
    const int p = NearestPosition(X);
    // No rebuild when the nearest position is already the current one.
    if (p < 1 || p == FGST) return;
    FGST = p;
    BuildScheme();
    // A pinned scheme cross-hair is redrawn over the new graphics.
    if (FMouseAxis->FixedPosition()) FMouseAxis->Redraw();
    UpdateStatus();
    FScheme->PaintBox()->Redraw();
}
