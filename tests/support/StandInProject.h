#pragma once
// A plain project window for the frame's tests: it names its file or the main program's document
// and opens empty vector views and graphic windows.
#include "vortan/VortanProject.h"

class QLabel;

class TStandInProjectForm : public TVortanProjectWindow
{
    Q_OBJECT
public:
    // Extern: Document is the main program's document path, else FileName is the project file.
    TStandInProjectForm(TVortanMainForm &Main, const QString &FileName, const QString &Document = {});
    ~TStandInProjectForm() override;

    QString ProjectName() const override { return FName; }
    QString FileName() const override { return FFileName; }
    QList<QWidget *> ChildWindows() const override;
    void ShowX0View() override;
    void ShowXOptView() override;
    void NewGraphicWindow() override;
    int StateBits() const override { return FDocument.isEmpty() ? 0 : 8; }
    QString ExternDocument() const override { return FDocument; }

    // Tests: the answer of the close question.
    bool AllowClose = true;
    int CloseQuestions = 0;
    bool CloseQuery() override
    {
        ++CloseQuestions;
        return AllowClose;
    }

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    void CloseChildren();
    QWidget *NewChild(const QString &Title);

    TVortanMainForm &FMain;
    QString FFileName, FDocument, FName;
    QList<QPointer<QWidget>> FChildren;
    QPointer<QWidget> FX0, FXOpt;
};

class TStandInProjectFactory : public IVortanProjectFactory
{
public:
    TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &Main, const QString &FileName) override;
    TVortanProjectWindow *CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &Document) override;
};
