/*
 * Implements the MDI window of one optimisation project: it owns the project data, shows a text
 * summary of it, and opens and feeds the vector views and up to eight graphic windows, which it
 * tracks as children. A project comes from the dimension and formula dialogs, from a file, or from
 * an extern document reached over D-Bus through a document link. The extern task is ended with a
 * save or an abort call at most once, guarded by FExternDone. Changes to bounds, start vector,
 * formulas or best values pass through PassBounds, SetStartVector and NewBestValue, which batch
 * the children so each shows one update. Closing first runs CloseQuery, which asks the fitting
 * question and then saves or writes back.
 */
#include "vortan/fmProjectForm.h"

#include "vortan/MsgBoxen.h"
#include "vortan/SelkanClient.h"
#include "vortan/fmDimensionForm.h"
#include "vortan/fmInputXForm.h"
#include "vortan/fmInputZFForm.h"
#include "vortan/fmIsoGrafForm.h"
#include "vortan/fmOptiRunForm.h"
#include "vortan/fmOptiVektorForm.h"
#include "vortan/fmPerfTestForm.h"
#include "vortan/fmPrjCloseForm1.h"
#include "vortan/fmPrjCloseForm2.h"
#include "vortan/fmPrjSavErrForm.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/engine/FoCompiler.h"
#include "vortan/engine/IsoArray.h"
#include "vortan/selkan/ExternSelkanOptimisationProject.h"

#include "shared/FlEditCo.h"
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/ui/SknFileDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>

namespace {
// A batch of the given views (vector views or graphic windows) from its construction to its end,
// however the scope ends: the views collect their updates meanwhile and show them once. A view
// that went away meanwhile is left alone.
template <class T> class TViewsBatch {
public:
    // Each view gets one BatchBegin here and, if it is still alive, one BatchEnd in the
    // destructor, so the begin and end calls stay paired.
    explicit TViewsBatch(const QList<T *> &Views)
    {
        for (T *V : Views) {
            FViews << QPointer<T>(V);
            V->BatchBegin();
        }
    }
    explicit TViewsBatch(T *View) : TViewsBatch(QList<T *>{View}) {}
    ~TViewsBatch()
    {
        for (const QPointer<T> &V : FViews)
            if (V) V->BatchEnd();
    }
    // A copy would end every batch a second time.
    TViewsBatch(const TViewsBatch &) = delete;
    TViewsBatch &operator=(const TViewsBatch &) = delete;

private:
    QList<QPointer<T>> FViews;
};
} // namespace

// Milliseconds that each bus call to the document may take; past that, the pending call finishes
// with an error reply and Call reports failure.
int SelkanDocumentTimeoutMs = 20000;

namespace {

void Warn(const QString &Text)
{
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("VORTAN"), Text, QMessageBox::Ok);
}

void Inform(const QString &Text)
{
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("VORTAN"), Text, QMessageBox::Ok);
}

// Implements the document link by method calls on the document's service and path over the given
// bus. Each getter returns false with Error filled and leaves Value untouched when the call fails.
class TBusDocumentLink : public ISelkanDocumentLink
{
public:
    explicit TBusDocumentLink(const TSelkanDocumentRef &Document) : FDoc(Document) {}

    bool TemporaryProjectFile(QString &Value, QString &Error) override
    {
        QVariant V;
        if (!Call(QStringLiteral("TemporaryProjectFile"), &V, Error)) return false;
        Value = V.toString();
        return true;
    }
    bool FehlerKriterium(TFehlerkrit &Value, QString &Error) override
    {
        QVariant V;
        if (!Call(QStringLiteral("FehlerKriterium"), &V, Error)) return false;
        // On the bus 0 is Gauss, anything else Chebyshev.
        Value = V.toInt() != 0 ? FKR_Tschebyschev : FKR_Gauss;
        return true;
    }
    bool MueMinSollRestriktEnabled(bool &Value, QString &Error) override
    {
        QVariant V;
        if (!Call(QStringLiteral("MueMinSollRestriktEnabled"), &V, Error)) return false;
        Value = V.toBool();
        return true;
    }
    bool SaveOptimization(QString &Error) override { return Call(QStringLiteral("SaveOptimization"), nullptr, Error); }
    bool AbortOptimization(QString &Error) override { return Call(QStringLiteral("AbortOptimization"), nullptr, Error); }
    // Only sends the abort, without waiting for or checking a reply, so unlike AbortOptimization
    // it never blocks or reports an error.
    void AbandonOptimization() override
    {
        FDoc.Bus.send(Message(QStringLiteral("AbortOptimization")));
    }

private:
    QDBusMessage Message(const QString &Member) const
    {
        return QDBusMessage::createMethodCall(FDoc.Service, FDoc.Path, QString::fromLatin1(BvkDBus::ISelkanDocument),
                                              Member);
    }
    // Waits in a local event loop: the main program may call us while it answers.
    bool Call(const QString &Member, QVariant *Out, QString &Error)
    {
        // The call runs asynchronously so that the local event loop below keeps the program
        // answering requests while it waits.
        QDBusPendingCall P = FDoc.Bus.asyncCall(Message(Member), SelkanDocumentTimeoutMs);
        if (!P.isFinished()) {
            QDBusPendingCallWatcher W(P);
            QEventLoop Loop;
            QObject::connect(&W, &QDBusPendingCallWatcher::finished, &Loop, &QEventLoop::quit);
            // The call may have finished between the first check and the connection, in which case
            // finished would never arrive and the loop would never quit; hence the second check.
            if (!W.isFinished()) Loop.exec();
        }
        const QDBusMessage R = P.reply();
        // Error replies, including a timeout, are not of type ReplyMessage.
        if (R.type() != QDBusMessage::ReplyMessage) {
            Error = TSelkanClient::ErrorText(R);
            return false;
        }
        if (Out) {
            // A getter whose reply carries no argument fails; for void methods (Out null) the
            // arguments are not looked at.
            if (R.arguments().isEmpty()) {
                Error = QStringLiteral("Unerwartete Antwort von SELKAN.");
                return false;
            }
            *Out = R.arguments().first();
        }
        return true;
    }

    TSelkanDocumentRef FDoc;
};

// The task's file is taken only as a regular file directly in the private temporary folder.
bool TemporaryFileAcceptable(const QString &File)
{
    const std::string Dir = PrivateTempDir();
    if (Dir.empty() || File.isEmpty()) return false;
    const QFileInfo Info(File);
    // isFile follows links, so a symbolic link is refused explicitly even when it points to a
    // regular file.
    if (Info.isSymLink() || !Info.isFile()) return false;
    const QString Own = QFileInfo(QString::fromStdString(Dir)).canonicalFilePath();
    // The canonical parent folder must equal the canonical private folder. A file in a subfolder
    // of it fails, and if the private folder cannot be resolved (Own empty), every file fails.
    return !Own.isEmpty() && QFileInfo(Info.absolutePath()).canonicalFilePath() == Own;
}

} // namespace

std::unique_ptr<ISelkanDocumentLink> NewBusDocumentLink(const TSelkanDocumentRef &Document)
{
    return std::make_unique<TBusDocumentLink>(Document);
}

// What the vector views ask of their project.
class TVortanProjectForm::TViewHost : public TOptiVektorHost
{
public:
    explicit TViewHost(TVortanProjectForm &Form) : F(Form) {}
    TVortanProject &Project() override { return *F.FProject; }
    QString ProjectCaption() const override { return F.windowTitle(); }
    void EditStartVector() override { F.EditStartVector(); }
    // StateChanged follows so that the main window's state display reflects the new bounds when
    // this project is active.
    void PassBounds(uint8_t Display) override
    {
        F.PassBounds(Display);
        F.StateChanged();
    }
    void ShowLastGraphicWindow() override
    {
        if (F.FLastGraphic) BringChildToFront(F.FLastGraphic);
    }
    bool RunWindowExists() const override { return TOptiRunForm::Current() != nullptr; }
    QSize MainClientSize() const override { return F.FMain.MainClientSize(); }
    int ClientTopReserve() const override { return F.FMain.ClientTopReserve(); }
    // Only the matching pointer is cleared, so the next ShowVectorView of that kind builds a new
    // view instead of raising a closed one.
    void VectorViewClosed(TOptiVektorForm *View) override
    {
        if (F.FX0View == View) F.FX0View = nullptr;
        if (F.FXOptView == View) F.FXOptView = nullptr;
    }

private:
    TVortanProjectForm &F;
};

TVortanProjectForm::TVortanProjectForm(TVortanMainForm &Main)
    : FMain(Main), FProject(std::make_unique<TVortanProject>()), FViewHost(std::make_unique<TViewHost>(*this))
{
    setWindowTitle(QStringLiteral("TProjectForm"));
    // The read-only summary fills the whole window, without margins; unwrapped lines scroll
    // sideways.
    mmoProjectData = new QPlainTextEdit(this);
    mmoProjectData->setReadOnly(true);
    mmoProjectData->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoProjectData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoProjectData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *L = new QVBoxLayout(this);
    L->setContentsMargins(0, 0, 0, 0);
    L->addWidget(mmoProjectData);
    setMinimumSize(320, 160);
    // The lambda is asked each time, so the window list entry follows later saves under a new file
    // name.
    new TChildFormList(this, this, [this] { return FFileName.isEmpty() ? FName : FFileName; }, 1);
}

TVortanProjectForm::~TVortanProjectForm()
{
    // Set first, so the destroyed handlers installed by AddChild do not report each closing child
    // back to the main window.
    FClosing = true;
    CloseChildren();
    // A window that goes without its close question never leaves the main program locked.
    if (FLink && !FExternDone) {
        FExternDone = true;
        FLink->AbandonOptimization();
    }
}

QString TVortanProjectForm::ProjectName() const
{
    return FFileName.isEmpty() ? FName : QFileInfo(FFileName).fileName();
}

// Cancelling either dialog returns false before Created runs, and the factory then drops the
// window.
bool TVortanProjectForm::CreateNew()
{
    bool Accepted = false;
    int N = 2;
    ShowDimensionDialog(&FMain, Accepted, N);
    if (!Accepted) return false;
    TVortanData &D = FProject->Data();
    D.N = N;
    D.Modified = true;
    uint8_t Display = 3, Bits = 0;
    ShowInputZFForm(&FMain, Accepted, Display, false, D, Bits);
    if (!Accepted) return false;
    D.FormulasValid = true;
    D.Modified = true;
    // The iteration history, when the data has one, starts at the start vector just entered.
    if (D.History) IterVerlaufStart(*D.History, D.N, D.X0.data());
    Created();
    return true;
}

bool TVortanProjectForm::CreateFromFile(const QString &FileName)
{
    if (!ReadProjectFile(FileName)) return false;
    // The stored name is made absolute only after the read succeeded; a failed read leaves
    // FFileName as it was.
    FFileName = QFileInfo(FileName).absoluteFilePath();
    Created();
    return true;
}

bool TVortanProjectForm::CreateExtern(std::unique_ptr<ISelkanDocumentLink> Link, const QString &DocumentPath)
{
    // The link is stored even when it is null; Abort and the destructor then do nothing because
    // FLink is empty.
    FLink = std::move(Link);
    FDocumentPath = DocumentPath;
    if (!FLink) return false;
    QString File, Error;
    TFehlerkrit Kriterium = FKR_Gauss;
    bool Restrikt = false;
    // The three queries stop at the first failure, and Error holds the text of that call; the
    // document is then told to abort, so it does not keep waiting.
    if (!FLink->TemporaryProjectFile(File, Error) || !FLink->FehlerKriterium(Kriterium, Error) ||
        !FLink->MueMinSollRestriktEnabled(Restrikt, Error)) {
        Warn(QStringLiteral("Die Optimierungsaufgabe konnte nicht von SELKAN übernommen werden:\n") + Error);
        Abort();
        return false;
    }
    if (!TemporaryFileAcceptable(File)) {
        Warn(QStringLiteral("Die Datei der Optimierungsaufgabe ist nicht zugänglich:\n") + File);
        Abort();
        return false;
    }
    // Each failed load tells the document to abort; the two variable-count cases use an
    // information box, while a failed read uses a warning.
    switch (ExternSelkanLaden(*FProject, File.toStdString(), Kriterium, Restrikt)) {
    case TExternLoadResult::Ok:
        break;
    case TExternLoadResult::LoadFailed:
        Warn(QStringLiteral("Die Optimierungsaufgabe konnte nicht gelesen werden:\n") + File);
        Abort();
        return false;
    case TExternLoadResult::TooManyVariables:
        Inform(QStringLiteral("Die aktuelle VORTAN-Version ist nicht in der Lage,\r\nein Optimierungsproblem zu lösen, "
                              "das mehr als\r\n") + QStringLiteral("250") + QStringLiteral(" Optimierungsvariablen umfaßt."));
        Abort();
        return false;
    case TExternLoadResult::TooFewVariables:
        Inform(QStringLiteral("Es müssen mindestens ") + QStringLiteral("2") + QStringLiteral(" Optimierungsvariablen") +
               QStringLiteral("\r\n") + QStringLiteral("vorhanden sein um ein Optimierungsproblem zu lösen."));
        Abort();
        return false;
    }
    Created();
    return true;
}

void TVortanProjectForm::Abort()
{
    // At most once per project: a second Abort, a later WriteBackExtern or the destructor find
    // FExternDone set. A failed abort is only reported.
    if (!FLink || FExternDone) return;
    FExternDone = true;
    QString Error;
    if (!FLink->AbortOptimization(Error))
        Warn(QStringLiteral("SELKAN konnte die Optimierung nicht beenden:\n") + Error);
}

void TVortanProjectForm::Created()
{
    // Both counters are drawn here; the project number names an unnamed project, for example
    // "Projekt 3".
    FWindowNumber = FMain.NextWindowNumber();
    const int Number = FMain.NextProjectNumber();
    if (FName.isEmpty()) FName = QStringLiteral("Projekt %1").arg(Number);
    setWindowTitle(FFileName.isEmpty() ? FName : QFileInfo(FFileName).fileName());
    resize(320, 160);
    // Prepare runs before ShowSummary, which reads the project data.
    FProject->Prepare();
    ShowSummary();
}

// Example for N = 2 with formulas: "n= 2", "f= ...", then only the h and g lines whose text is
// neither empty nor "0", then "x1= a … b" and "x2= c … d" with five-digit bounds. An extern
// project shows "f=[extern]" and no formulas.
QString TVortanProjectForm::Summary() const
{
    const TVortanData &D = FProject->Data();
    QStringList L;
    L << QStringLiteral("n= %1").arg(D.N);
    if (FProject->IsExtern()) {
        L << QStringLiteral("f=[extern]");
    } else if (D.FormulasValid) {
        L << QStringLiteral("f= ") + QString::fromStdString(D.Formulas.F);
        const auto InUse = [](const std::string &T) { return !T.empty() && T != "0"; };
        for (int k = 0; k < FoHCount; ++k)
            if (InUse(D.Formulas.H[size_t(k)]))
                L << QStringLiteral("h%1= ").arg(k + 1) + QString::fromStdString(D.Formulas.H[size_t(k)]);
        for (int k = 0; k < FoGCount; ++k)
            if (InUse(D.Formulas.G[size_t(k)]))
                L << QStringLiteral("g%1= ").arg(k + 1) + QString::fromStdString(D.Formulas.G[size_t(k)]);
    }
    // N is clamped to 0..VortanMaxN, so an odd N in the data cannot index past the bound arrays.
    for (int i = 0; i < std::clamp(int(D.N), 0, VortanMaxN); ++i)
        L << QStringLiteral("x%1= ").arg(i + 1) + QString::fromStdString(FltToStr(D.XMin[size_t(i)], 5)) +
                 QStringLiteral(" \u2026 ") + QString::fromStdString(FltToStr(D.XMax[size_t(i)], 5));
    return L.join(QLatin1Char('\n'));
}

void TVortanProjectForm::ShowSummary()
{
    mmoProjectData->setPlainText(Summary());
    mmoProjectData->moveCursor(QTextCursor::Start);
}

QList<QWidget *> TVortanProjectForm::ChildWindows() const
{
    QList<QWidget *> R;
    // Entries of children already destroyed hold null and are skipped.
    for (const auto &C : FChildren)
        if (C) R << C;
    return R;
}

int TVortanProjectForm::GraphicWindowCount() const
{
    int Count = 0;
    for (const auto &C : FChildren)
        if (qobject_cast<TIsoGrafForm *>(C)) ++Count;
    return Count;
}

TIsoGrafForm *TVortanProjectForm::LastGraphicWindow() const { return FLastGraphic; }
TOptiVektorForm *TVortanProjectForm::X0View() const { return FX0View; }
TOptiVektorForm *TVortanProjectForm::XOptView() const { return FXOptView; }

int TVortanProjectForm::StateBits() const { return FProject->StateBits(); }

void TVortanProjectForm::AddChild(QWidget *W, std::function<QString()> Text)
{
    // A child that already has its own list entry keeps it; otherwise it gets one named by Text.
    if (!TChildFormList::Of(W)) new TChildFormList(W, this, std::move(Text), 0);
    FChildren << W;
    // Draws a window number for the child, as Created does for the project; the value itself is
    // not used here.
    FMain.NextWindowNumber();
    connect(W, &QObject::destroyed, this, [this] {
        // Removes every entry whose widget is already gone.
        FChildren.removeAll(QPointer<QWidget>());
        if (!FClosing) FMain.ProjectWindowsChanged(this);
    });
    QWidget *Frame = FMain.AddChildWindow(W);
    if (QWidget *Own = parentWidget(); Own && Frame)
        Frame->move(Own->pos() + QPoint(30, 30) * int(FChildren.size()));
    FMain.ProjectWindowsChanged(this);
}

void TVortanProjectForm::CloseChildren()
{
    const QList<QWidget *> Children = ChildWindows();
    if (Children.isEmpty()) return;
    FMain.CloseChildForms(Children);
}

void TVortanProjectForm::ShowX0View()
{
    ShowVectorView(1);
}

void TVortanProjectForm::ShowXOptView()
{
    ShowVectorView(2);
}

// Kind 1 is the start vector view, Kind 2 the optimum view. At most one of each exists, and asking
// again only raises it.
void TVortanProjectForm::ShowVectorView(int Kind)
{
    FMain.RestoreActiveChild();
    QPointer<TOptiVektorForm> &View = Kind == 1 ? FX0View : FXOptView;
    if (View) {
        BringChildToFront(View);
        return;
    }
    auto *V = new TOptiVektorForm(*FViewHost, Kind);
    // The member is set before AddChild so the host sees the view as this project's from the
    // start.
    View = V;
    AddChild(V, [V] { return V->Title(); });
    const TVortanData &D = FProject->Data();
    {
        // Bounds and first vector reach the new view as one batched update; Arrange runs after the
        // batch has ended.
        const TViewsBatch<TOptiVektorForm> Batch(V);
        V->BoundsChanged(D.XMin.data(), D.XMax.data());
        const double *X = Kind == 1 ? D.X0.data() : D.XStar.data();
        TFxResult R;
        // The view gets a fresh evaluation of the vector, not the result stored in the data.
        FProject->EvaluateFX(X, R);
        if (Kind == 1) V->StartVectorEvaluated(X, R);
        else V->NewBestVector(X, R, false);
    }
    V->Arrange();
}

void TVortanProjectForm::NewGraphicWindow()
{
    // At most eight graphic windows per project; the ninth request only shows a message.
    if (GraphicWindowCount() >= 8) {
        ShowTooManyGraphics();
        return;
    }
    TIsoGrafForm *G = nullptr;
    // Counted before the new window exists, so the first graphic window gets index 0.
    const int Index = GraphicWindowCount();
    // A lack of memory for the graphic gets its own message, and any other construction failure
    // shows the exception text; in both cases no window is added.
    try {
        G = new TIsoGrafForm(*this, FMain.Prefs());
    } catch (const ENotEnoughIsoMem &) {
        ShowIsoMemError();
        return;
    } catch (...) {
        Warn(ExceptionText());
        return;
    }
    AddChild(G, [G] { return QStringLiteral("ZF-Grafik %1").arg(G->ProjectNumber()); });
    // Placed after AddChild, which moves a new child beside the project window (for a graphic
    // window that would be the icons' row at the bottom); a later one cascades a title bar's
    // height at a time, keeping the title bars of the graphic windows that stand in the area
    // already (any project's) within reach.
    if (QWidget *Frame = G->parentWidget(); Frame && FMain.MdiArea()) {
        // The cascade step is one title bar height plus 4 pixels, taken from the frame's style.
        const int Step = Frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Frame) + 4;
        QList<QRect> Others;
        // Collects the other graphic frames of all projects in the area, leaving out minimised
        // ones, so GraphicPlacement can avoid covering their title bars.
        for (const QMdiSubWindow *S : FMain.MdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (S != Frame && qobject_cast<TIsoGrafForm *>(S->widget()) && !S->isMinimized()) Others << S->geometry();
        Frame->setGeometry(GraphicPlacement(Index, Frame->size(), FMain.MdiArea()->viewport()->size(), Step, Others));
    }
    G->setWindowTitle(windowTitle());
    const TVortanData &D = FProject->Data();
    {
        // Bounds, objective, vectors and history arrive as one change, so the graphic computes
        // once.
        const TViewsBatch<TIsoGrafForm> Batch(G);
        G->SetBounds(D.XMin.data(), D.XMax.data(), true);
        G->SetFxMethod(D.FormulasValid, FProject->FxMethod(), FProject->FxFactory());
        G->SetStartVector(D.X0.data());
        G->SetOptVector(D.XStar.data(), D.XStarValid);
        G->SetHistory(D.History.get());
    }
    // Remembered so that ShowLastGraphicWindow can raise it and a save can retitle it.
    FLastGraphic = G;
}

// Collects the children of type T that still exist, in the order they were added.
template <class T> static QList<T *> ChildrenOf(const QList<QPointer<QWidget>> &List)
{
    QList<T *> R;
    for (const auto &C : List)
        if (auto *W = qobject_cast<T *>(C.data())) R << W;
    return R;
}

// Each graphic window gets start vector, optimum and history in one batch of its own.
void TVortanProjectForm::HistoryToGraphics()
{
    const TVortanData &D = FProject->Data();
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) {
        const TViewsBatch<TIsoGrafForm> Batch(G);
        G->SetStartVector(D.X0.data());
        G->SetOptVector(D.XStar.data(), D.XStarValid);
        G->SetHistory(D.History.get());
    }
}

// Derive is passed only to the graphic windows; the vector views always take the bounds as they
// are.
void TVortanProjectForm::BoundsToChildren(bool Derive)
{
    const TVortanData &D = FProject->Data();
    for (TOptiVektorForm *V : ChildrenOf<TOptiVektorForm>(FChildren)) V->BoundsChanged(D.XMin.data(), D.XMax.data());
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->SetBounds(D.XMin.data(), D.XMax.data(), Derive);
}

void TVortanProjectForm::MethodToChildren()
{
    const bool Compiled = FProject->Data().FormulasValid;
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->SetFxMethod(Compiled, FProject->FxMethod(), FProject->FxFactory());
}

void TVortanProjectForm::StopGraphicCalcs()
{
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->StopCalc();
}

// Only the active project drives the main window's state, best and call displays.
void TVortanProjectForm::StateChanged()
{
    if (FMain.ActiveProject() != this) return;
    FMain.UpdateProjectState();
    FMain.UpdateBestCount();
    FMain.UpdateCallCount();
}

// The project calls back with Kind 1 or 2 after evaluating each vector, and only an open view of
// that kind is updated.
void TVortanProjectForm::ReevaluateVectors()
{
    const TVortanData &D = FProject->Data();
    FProject->ReevaluateVectors([this, &D](int Kind) {
        if (Kind == 1) {
            if (FX0View) FX0View->StartVectorEvaluated(D.X0.data(), D.Start);
        } else if (FXOptView) {
            FXOptView->NewBestVector(D.XStar.data(), D.Best, false);
        }
    });
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) {
        const TViewsBatch<TIsoGrafForm> Batch(G);
        G->SetStartVector(D.X0.data());
        G->SetOptVector(D.XStar.data(), D.XStarValid);
    }
}

// Every change of the bounds ends here, so the summary shows the bounds the project holds.
void TVortanProjectForm::PassBounds(uint8_t Display)
{
    // The summary is rebuilt before the views are fed, so it already shows the new bounds.
    ShowSummary();
    ReevaluateVectors();
    // Bit 0 of Display decides whether the graphic windows derive their display range from the new
    // bounds.
    BoundsToChildren(Display & 1);
}

// Keeps the stored start result and passes it on with the new vector.
void TVortanProjectForm::SetStartVector(const double *X) { SetStartVector(X, FProject->Data().Start); }

void TVortanProjectForm::SetStartVector(const double *X, const TFxResult &Result)
{
    // Graphic computations stop before the data changes under the lock, which is recursive, so
    // callers that hold it may call this too.
    StopGraphicCalcs();
    {
        std::lock_guard<std::recursive_mutex> Guard(FProject->Lock());
        VortanDataSetStart(FProject->Data(), X, Result);
    }
    {
        // The vector views take the new history and the reevaluated vectors as one update.
        const TViewsBatch<TOptiVektorForm> Batch(ChildrenOf<TOptiVektorForm>(FChildren));
        HistoryToGraphics();
        ReevaluateVectors();
    }
    StateChanged();
}

bool TVortanProjectForm::EditProblemDialog() { return EditProblemDialog(false); }

bool TVortanProjectForm::EditProblemDialog(bool Recompile)
{
    if (FProject->IsExtern()) return false;
    // The graphic windows wait while the dialog is open and compute what they left unfinished
    // once it has closed, whatever the answer.
    const TViewsBatch<TIsoGrafForm> Hold(ChildrenOf<TIsoGrafForm>(FChildren));
    TVortanData &D = FProject->Data();
    bool Accepted = false;
    // The dialog gets the remembered choice of display ranges as 1 or 0 in Display and returns the
    // user's choice in it.
    uint8_t Display = FDisplayRanges ? 1 : 0, Bits = 0;
    ShowInputZFForm(&FMain, Accepted, Display, true, D, Bits);
    if (!Accepted) return false;
    FDisplayRanges = Display == 1;
    // A forced recompile marks formulas and bounds as changed even when the dialog reports no
    // change.
    if (Recompile) Bits |= zfFormulaChanged | zfBoundsChanged;
    if (Bits) {
        D.Modified = true;
        // A changed h or g is a changed formula set too.
        if (Bits & (zfFormulaChanged | zfHChanged | zfGChanged)) {
            // Any of the three formula bits recompiles, so an edited h or g is compiled as well.
            FProject->CompileFormulas();
            D.FormulasValid = true;
        }
        // The graphic windows take bounds, objective and vectors as one change, so they compute
        // the new objective once, over its new bounds.
        const TViewsBatch<TOptiVektorForm> Batch(ChildrenOf<TOptiVektorForm>(FChildren));
        const TViewsBatch<TIsoGrafForm> Graphics(ChildrenOf<TIsoGrafForm>(FChildren));
        // Bounds, method and start vector reach the children inside the two batches; the start is
        // evaluated with the new formulas before it is set.
        PassBounds(Display & 1);
        MethodToChildren();
        TFxResult R;
        FProject->EvaluateFX(D.X0.data(), R);
        SetStartVector(D.X0.data(), R);
    } else if (Display & 1) {
        // Without a change, the bounds are still passed when the display ranges are requested, so
        // the graphics derive their range anew.
        PassBounds(1);
    }
    StateChanged();
    return true;
}

void TVortanProjectForm::SetDimension(int N)
{
    TVortanData &D = FProject->Data();
    // Ignored for the current dimension, for values outside 2..VortanMaxN and for extern projects.
    if (N == D.N || N < 2 || N > VortanMaxN || FProject->IsExtern()) return;
    const int Old = D.N;
    // Held until the old dimension is back after a cancelled dialog.
    const TViewsBatch<TIsoGrafForm> Hold(ChildrenOf<TIsoGrafForm>(FChildren));
    D.N = N;
    Inform(QStringLiteral("Die Dimension der Optimierungsaufgabe wurde verändert.\r\n"
                          "Bitte überprüfen Sie die Ziel- und Restriktionsfunktionen."));
    // The new N is already in the data while the dialog runs; on cancel the old one is restored
    // while the graphic windows are still held.
    if (!EditProblemDialog(true)) {
        Inform(QStringLiteral("Die Änderung der Dimension wurde nicht übernommen."));
        D.N = Old;
    }
}

void TVortanProjectForm::EditStartVector()
{
    const TVortanData &D = FProject->Data();
    // The dialog edits a copy, and the start vector changes only when the dialog is accepted and
    // reports a change.
    std::array<double, VortanMaxN> X = D.X0;
    bool Accepted = false, Changed = false;
    ShowInputXForm(&FMain, Accepted, Changed, X.data(), D.XMax.data(), D.XMin.data(), D.N);
    if (Accepted && Changed) SetStartVector(X.data(), D.Start);
}

void TVortanProjectForm::SetMaximizing(bool On)
{
    TVortanData &D = FProject->Data();
    // Minimize holds the opposite of On, so the call does nothing when the direction is already
    // set.
    if (D.Minimize == !On) return;
    VortanDataSetMinimize(D, !On);
    // The start vector is set anew so that views and graphics follow the changed direction.
    SetStartVector(D.X0.data(), D.Start);
}

void TVortanProjectForm::UndoRun()
{
    const TVortanData &D = FProject->Data();
    if (!VortanDataHasResults(D)) return;
    // Copied first because SetStartVector writes into the data that D.X0 belongs to.
    const std::array<double, VortanMaxN> X0 = D.X0;
    SetStartVector(X0.data(), D.Start);
}

void TVortanProjectForm::Benchmark()
{
    if (!FProject->Data().FormulasValid) return;
    ShowPerfTestForm(&FMain, FProject->Data(), FProject->FxMethod());
}

void TVortanProjectForm::EvalCounted()
{
    TVortanData &D = FProject->Data();
    VortanDataCountFCall(D);
    // The low eight bits are zero at every 256th call (256, 512, ...), so the call count display
    // is refreshed only that often.
    if ((D.FCalls & 0xFF) == 0 && FMain.ActiveProject() == this) FMain.UpdateCallCount();
}

void TVortanProjectForm::NewBestValue(const double *X, uint8_t Flags, const TFxResult &Result)
{
    FProject->NewBestValue(X, Flags, Result);
    const TVortanData &D = FProject->Data();
    {
        // The optimum view and the graphic histories take the new best as one update.
        const TViewsBatch<TOptiVektorForm> Batch(ChildrenOf<TOptiVektorForm>(FChildren));
        if (FXOptView) FXOptView->NewBestVector(D.XStar.data(), D.Best, false);
        HistoryToGraphics();
    }
    if (FMain.ActiveProject() == this) {
        FMain.UpdateBestCount();
        FMain.UpdateProjectState();
    }
}

void TVortanProjectForm::BoxBegin(const TOptMessage &Message)
{
    // Without animation the graphic windows show no search steps.
    if (!FMain.Settings.Animation) return;
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->ShowSearchBox(Message);
}

void TVortanProjectForm::BoxEnd(const TOptMessage &Message)
{
    if (!FMain.Settings.Animation) return;
    for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->ShowVectorPair(Message);
}

void TVortanProjectForm::AresCorrection()
{
    const TVortanData &D = FProject->Data();
    std::array<double, VortanMaxN> X = D.XStar;
    bool Changed = false;
    for (int i = 0; i < std::clamp(int(D.N), 0, VortanMaxN); ++i) {
        const auto k = size_t(i);
        const double C = std::clamp(X[k], D.XMin[k], D.XMax[k]);
        if (C != X[k]) {
            X[k] = C;
            Changed = true;
        }
    }
    if (!Changed) return;
    TFxResult R;
    FProject->EvaluateFX(X.data(), R);
    NewBestValue(X.data(), 3, R);
}

void TVortanProjectForm::RunOptimisation()
{
    TVortanData &D = FProject->Data();
    // Runs only with compiled formulas and only when no run window exists for any project.
    if (!D.FormulasValid || TOptiRunForm::Current()) return;
    // The run's modal loop may destroy this window; Self tells afterwards whether it is still
    // there.
    QPointer<TVortanProjectForm> Self(this);
    const bool Animation = FMain.Settings.Animation;
    // The counts before the run let the end tell a run without new best values apart.
    const int32_t Calls = D.FCalls, Bests = D.BestValues;
    StopGraphicCalcs();
    // Without the animation the views show the run's result only once it has ended; with it the
    // graphic windows draw its steps.
    std::optional<TViewsBatch<TOptiVektorForm>> Views;
    // The batches live until after the run and the optional correction, so the views show only the
    // end state.
    std::optional<TViewsBatch<TIsoGrafForm>> Graphics;
    if (!Animation) {
        Views.emplace(ChildrenOf<TOptiVektorForm>(FChildren));
        Graphics.emplace(ChildrenOf<TIsoGrafForm>(FChildren));
    } else {
        for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->AnimationBegin();
    }
    for (TOptiVektorForm *V : ChildrenOf<TOptiVektorForm>(FChildren)) V->ShowFirstTab();
    uint16_t Result = orNoRun;
    QString Error;
    {
        // Guarded because the run window may be deleted during exec; the main window gets a stop
        // request that checks the guard first.
        QPointer<TOptiRunForm> Run = new TOptiRunForm(*this, &FMain);
        FMain.RunStarted([Run] {
            if (Run) Run->RequestStop();
        });
        FMain.UpdateStrategyActions();
        Run->exec();
        // The result and error text are read only if the run window still exists; otherwise Result
        // stays orNoRun.
        if (Run) {
            Result = Run->ResultCode();
            Error = Run->ErrorText();
            Run->deleteLater();
        }
    }
    // With this project gone, the main window is still told that the run has ended.
    if (!Self) {
        FMain.RunEnded();
        return;
    }
    FMain.UpdateStrategyActions();
    if (FMain.Settings.Korrektur) AresCorrection();
    if (FXOptView) FXOptView->NewBestVector(D.XStar.data(), D.Best, true);
    if (!Animation) {
        // Ending the batches here lets each view show the corrected result once.
        Views.reset();
        Graphics.reset();
    } else {
        for (TIsoGrafForm *G : ChildrenOf<TIsoGrafForm>(FChildren)) G->AnimationEnd();
    }
    FLastRunResult = Result;
    if (FMain.ActiveProject() == this) {
        FMain.UpdateProjectState();
        FMain.UpdateBestCount();
        FMain.UpdateCallCount();
    }
    // A finished run that made calls but found no new best value gets advice; a start vector that
    // could not be evaluated gets its own question.
    if (Result == orFinished && D.FCalls > Calls && D.BestValues == Bests) {
        std::string Name;
        StrategyName(FMain.Settings.Strategie, Name);
        Inform(QStringLiteral("Mit ") + QString::fromStdString(Name) +
               QStringLiteral(" wurden keine neuen Bestwerte gefunden:\r\n- Optimierungstrategie wechseln\r\n"
                              "- Strategieeinstellungen ändern\r\n- Nebenbedingungen überprüfen\r\n"
                              "- Optimierungsprozess beenden."));
    } else if (Result == orStartNotEvaluable) {
        AskBadStartVector();
    } else if (Result == orException) {
        Warn(QStringLiteral("Die Optimierung wurde durch einen Fehler abgebrochen:\r\n") + Error);
    }
    FMain.RunEnded();
}

int TVortanProjectForm::WriteProjectFile(const QString &Name)
{
    for (;;) {
        // The save goes through a temporary file: a failure keeps the previous file.
        if (VortanDataSave(FProject->Data(), Name.toStdString())) return wpSaved;
        // Named as the status bar and the window list name it.
        switch (PrjSavErrForm().Execute(ProjectName())) {
        // Retrying writes the whole file again; only "Ignorieren" and "Abbrechen" end the loop.
        case TSpeicherFehlerAntwort::Wiederholen: continue;
        case TSpeicherFehlerAntwort::Ignorieren: return wpIgnored;
        case TSpeicherFehlerAntwort::Abbrechen: return wpFailed;
        }
        // Reached only for an answer outside the three listed values.
        return wpFailed;
    }
}

bool TVortanProjectForm::SaveProject(bool As)
{
    const TVortanData &D = FProject->Data();
    // Extern projects and projects without compiled formulas are not saved here.
    if (FProject->IsExtern() || !D.FormulasValid) return false;
    QString Name = FFileName;
    if (As || Name.isEmpty()) {
        const QString Title = As ? QStringLiteral("VORTAN-Datei speichern unter") : QStringLiteral("VORTAN-Datei speichern");
        // Save As proposes the current file; otherwise the trimmed name plus ".vtw", for example
        // "Projekt 3.vtw".
        const QString Proposed = As && !FFileName.isEmpty() ? FFileName : FName.trimmed() + QStringLiteral(".vtw");
        // When the AskSaveName hook is set it replaces the file dialog, and an empty answer means
        // cancel.
        if (AskSaveName) {
            Name = AskSaveName(Title, Proposed);
        } else {
            TSaveDlgParams P;
            P.Owner = &FMain;
            P.InitialDir = RememberedFolder(FMain.Prefs(), "VtwUserDirectory");
            P.Filter = QStringLiteral("VORTAN-Dateien (*.vtw)|*.vtw|Alle Dateien (*.*)|*.*");
            P.DefaultExt = QStringLiteral("vtw");
            P.Title = Title;
            P.FileName = Proposed;
            ExecuteSaveDialog(P);
            Name = P.Executed ? P.FileName : QString();
        }
        // A cancelled dialog leaves name and state untouched, and the chosen folder is remembered
        // only for an actual choice.
        if (Name.isEmpty()) return false;
        RememberFolderOf(FMain.Prefs(), "VtwUserDirectory", Name);
    }
    // "Ignorieren" gives up without a file: the project stays modified under its old name.
    if (WriteProjectFile(Name) != wpSaved) return false;
    // The absolute name and the cleared Modified flag are set only after the write returned
    // wpSaved.
    FFileName = QFileInfo(Name).absoluteFilePath();
    FProject->Data().Modified = false;
    if (!As) setWindowTitle(QFileInfo(FFileName).fileName());
    const QString Caption = windowTitle();
    // The open views and the last graphic window take the project's caption.
    if (FX0View) FX0View->setWindowTitle(Caption);
    if (FXOptView) FXOptView->setWindowTitle(Caption);
    if (FLastGraphic) FLastGraphic->setWindowTitle(Caption);
    FMain.ProjectNameChanged(this);
    if (FMain.ActiveProject() == this) FMain.UpdateFileNamePanel();
    StateChanged();
    return true;
}

bool TVortanProjectForm::ReadProjectFile(const QString &Name)
{
    int16_t Version = 0;
    bool Ok = false;
    TFoLimitFault Fault;
    try {
        // Any exception from the load counts as a failed read with the fault as filled so far.
        VortanDataLoad(FProject->Data(), Name.toStdString(), Version, Ok, '.', &Fault);
    } catch (...) {
        Ok = false;
    }
    // The main window hears of the read attempt whether it succeeded or not.
    FMain.ProjectFileRead();
    if (!Ok) {
        ShowReadError(QString::fromStdString(FoFaultMessage(Fault)));
        return false;
    }
    return true;
}

void TVortanProjectForm::WriteBackExtern(bool Transfer)
{
    if (!FLink || FExternDone) return;
    // Declining the transfer aborts the task instead.
    if (!Transfer) {
        Abort();
        return;
    }
    // Marked done before writing, so neither Abort nor the destructor sends another call on the
    // failure paths below.
    FExternDone = true;
    IExternObjective *E = FProject->Extern();
    const TVortanData &D = FProject->Data();
    const QString File = E ? QString::fromStdString(E->FileName()) : QString();
    bool Written = false;
    if (E) {
        // Graphic computations are stopped, and the lock is held while the optimum and bounds are
        // written into the extern document and its file.
        StopGraphicCalcs();
        std::lock_guard<std::recursive_mutex> Guard(FProject->Lock());
        E->SetVector(D.XStar.data());
        E->SetLowerBounds(D.XMin.data());
        E->SetUpperBounds(D.XMax.data());
        Written = E->SaveToFile();
    }
    QString Error;
    if (!Written) {
        Warn(QStringLiteral("Das optimierte Dokument konnte nicht in die Datei\r\n") + File +
             QStringLiteral("\r\ngeschrieben werden. Die Optimierung wird abgebrochen."));
        // Abort would return early now that FExternDone is set, so the abort is sent directly.
        if (!FLink->AbortOptimization(Error))
            Warn(QStringLiteral("SELKAN konnte die Optimierung nicht beenden:\n") + Error);
        return;
    }
    // A refused save leaves the document in its file, which the warning names.
    if (!FLink->SaveOptimization(Error))
        Warn(QStringLiteral("SELKAN hat das optimierte Dokument nicht übernommen:\r\n") + Error +
             QStringLiteral("\r\n\r\nDas Dokument steht in der Datei\r\n") + File);
}

bool TVortanProjectForm::CloseQuery()
{
    // Re-entry while the question or a close is already running lets the close go on without
    // asking again.
    if (FClosing) return true;
    const TVortanData &D = FProject->Data();
    // A project without compiled formulas, or an extern one already ended, closes without a
    // question.
    if (!D.FormulasValid) return true;
    if (FProject->IsExtern() && FExternDone) return true;
    bool May = true;
    FClosing = true;
    try {
        if (FProject->IsExtern()) {
            if (D.Modified) {
                switch (PrjCloseForm2().Execute(FName)) {
                case TExternSchliessAntwort::Abbruch: May = false; break;
                case TExternSchliessAntwort::Ja: WriteBackExtern(true); break;
                case TExternSchliessAntwort::Nein: WriteBackExtern(false); break;
                }
            } else {
                // An unmodified extern project is closed by aborting its task.
                WriteBackExtern(false);
            }
        } else if (D.Modified) {
            switch (PrjCloseForm1().Execute(windowTitle())) {
            case TPrjSchliessAntwort::Abbruch: May = false; break;
            // A failed or cancelled save keeps the window open.
            case TPrjSchliessAntwort::Speichern: May = Save(); break;
            case TPrjSchliessAntwort::SpeichernUnter: May = SaveAs(); break;
            case TPrjSchliessAntwort::NichtSpeichern: break;
            }
        }
    } catch (...) {
        // An exception from the question or the save is shown, and May keeps the value it had when
        // the exception was thrown.
        Warn(ExceptionText());
    }
    // Reset so that a refused close lets a later close ask again.
    FClosing = false;
    // Children close only once the close is certain.
    if (May) CloseChildren();
    return May;
}

void TVortanProjectForm::closeEvent(QCloseEvent *Event)
{
    // The base handler decides acceptance; only an accepted close takes the children along and
    // marks the window as closing.
    TVortanProjectWindow::closeEvent(Event);
    if (Event->isAccepted()) {
        CloseChildren();
        FClosing = true;
    }
}

// A project window starts minimised; its views and graphic windows are what one works with.
void TVortanProjectForm::showEvent(QShowEvent *Event)
{
    // Minimising runs once, from the event loop after the first show, when the frame exists and
    // can be turned into an icon.
    TVortanProjectWindow::showEvent(Event);
    if (FShown) return;
    FShown = true;
    QTimer::singleShot(0, this, [this] {
        QMdiSubWindow *Own = FrameOfChild(this);
        if (!Own || Own->isMinimized()) return;
        QMdiArea *Area = Own->mdiArea();
        QMdiSubWindow *Active = Area ? Area->activeSubWindow() : nullptr;
        Own->showMinimized();
        // Going to an icon activates the frame and drops the focus; the window opened last stays
        // the active one and the one the keys go to.
        if (!Active || Active == Own || !Area->subWindowList().contains(Active)) return;
        // Reactivates the window that was active before and gives it the focus unless its focus
        // widget already lies inside it.
        Area->setActiveSubWindow(Active);
        if (QWidget *W = Active->widget(); W && !Active->isAncestorOf(W->window()->focusWidget())) W->setFocus();
    });
}

void TVortanProjectForm::changeEvent(QEvent *Event)
{
    TVortanProjectWindow::changeEvent(Event);
    // Every child of the frame hears of the frame's activation; only the area's active one is meant.
    if (Event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Without a frame or an area this window is made active; otherwise only when the area's active
    // frame is its own.
    const QMdiSubWindow *Own = FrameOfChild(this);
    if (!Own || !FMain.MdiArea() || FMain.MdiArea()->activeSubWindow() == Own) FMain.SetActiveWindow(this);
}

std::shared_ptr<IVortanProjectFactory> NewProjectFactory() { return std::make_shared<TVortanProjectFactory>(); }

// Ownership passes to the caller only after a successful creation; otherwise the window is
// destroyed here.
TVortanProjectWindow *TVortanProjectFactory::CreateFormulaProject(TVortanMainForm &Main, const QString &FileName)
{
    auto P = std::make_unique<TVortanProjectForm>(Main);
    const bool Ok = FileName.isEmpty() ? P->CreateNew() : P->CreateFromFile(FileName);
    return Ok ? P.release() : nullptr;
}

TVortanProjectWindow *TVortanProjectFactory::CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &Document)
{
    auto P = std::make_unique<TVortanProjectForm>(Main);
    // The NewLink hook, when set, replaces the D-Bus link.
    auto Link = NewLink ? NewLink(Document) : NewBusDocumentLink(Document);
    return P->CreateExtern(std::move(Link), Document.Path) ? P.release() : nullptr;
}
