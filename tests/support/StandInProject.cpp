/*
 * Gives tests a light project window in place of a formula or SELKAN project. It takes project and
 * window numbers from the main form, shows its file name or document in a label, and gets a
 * TChildFormList. Its views and graphic windows are plain labelled widgets that NewChild adds to
 * the main form. The X0 and X* views are made once and only brought to front afterwards. Closing
 * or destroying the project closes each child still alive.
 */
#include "support/StandInProject.h"

#include "vortan/fmVortanMainForm.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

TStandInProjectForm::TStandInProjectForm(TVortanMainForm &Main, const QString &FileName, const QString &Document)
    : FMain(Main), FFileName(FileName), FDocument(Document)
{
    const int N = Main.NextProjectNumber();
    // An unnamed project is titled "Projekt N" after its number; a named one takes the file's name
    // without its folder.
    FName = FileName.isEmpty() ? QStringLiteral("Projekt %1").arg(N) : QFileInfo(FileName).fileName();
    Main.NextWindowNumber();
    new TChildFormList(this, this, [this] { return FFileName.isEmpty() ? FName : FFileName; }, 1);
    setWindowTitle(FName);
    auto *L = new QVBoxLayout(this);
    L->addWidget(new QLabel(Document.isEmpty() ? FileName : QStringLiteral("SELKAN-Dokument ") + Document, this));
    setMinimumSize(320, 120);
}

// The views and graphic windows go with their project.
TStandInProjectForm::~TStandInProjectForm() { CloseChildren(); }

void TStandInProjectForm::closeEvent(QCloseEvent *Event)
{
    // Children close only when the base class leaves the event accepted, so a refused close keeps
    // them open.
    TVortanProjectWindow::closeEvent(Event);
    if (Event->isAccepted())
        CloseChildren();
}

void TStandInProjectForm::CloseChildren()
{
    for (const auto &C : FChildren)
        if (C) {
            if (QWidget *Frame = C->parentWidget())
                Frame->close();
            else
                C->close();
        }
}

QList<QWidget *> TStandInProjectForm::ChildWindows() const
{
    QList<QWidget *> R;
    for (const auto &C : FChildren)
        if (C)
            R << C;
    return R;
}

QWidget *TStandInProjectForm::NewChild(const QString &Title)
{
    auto *W = new QWidget;
    W->setWindowTitle(Title);
    W->setMinimumSize(260, 160);
    auto *L = new QVBoxLayout(W);
    L->addWidget(new QLabel(Title, W));
    FMain.NextWindowNumber();
    new TChildFormList(W, this, [W] { return W->windowTitle(); }, 0);
    FChildren << W;
    QWidget *Frame = FMain.AddChildWindow(W);
    if (QWidget *Own = parentWidget())
        Frame->move(Own->pos() + QPoint(30, 30) * int(FChildren.size()));
    FMain.ProjectWindowsChanged(this);
    return W;
}

void TStandInProjectForm::ShowX0View()
{
    if (!FX0)
        FX0 = NewChild(QStringLiteral("Startvektor X0"));
    BringChildToFront(FX0);
}

void TStandInProjectForm::ShowXOptView()
{
    if (!FXOpt)
        FXOpt = NewChild(QStringLiteral("Optimierungsvektor X*"));
    BringChildToFront(FXOpt);
}

void TStandInProjectForm::NewGraphicWindow()
{
    NewChild(QStringLiteral("ZF-Grafik: ") + FName);
}

TVortanProjectWindow *TStandInProjectFactory::CreateFormulaProject(TVortanMainForm &Main, const QString &FileName)
{
    return new TStandInProjectForm(Main, FileName);
}

TVortanProjectWindow *TStandInProjectFactory::CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &Document)
{
    return new TStandInProjectForm(Main, QString(), Document.Path);
}
