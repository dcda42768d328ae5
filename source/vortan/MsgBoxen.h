#pragma once
// The workbench's fixed message boxes and the dialogs that live for the whole program.
#include <QString>

class QWidget;
class TPrjCloseForm1;
class TPrjCloseForm2;
class TPrjSavErrForm;
class TFileOpenProgressForm;

// Text, and Detail (when given) after an empty line.
QString WithDetail(const QString &Text, const QString &Detail);
// Detail (when given) follows the message after an empty line.
void ShowReadError(const QString &Detail = QString());
// Returns the dialog's result (OK).
int AskBadStartVector();
void ShowIsoMemError();
void ShowTooManyGraphics();

// Created once by the start routine and reused.
TPrjCloseForm1 &PrjCloseForm1();
TPrjCloseForm2 &PrjCloseForm2();
TPrjSavErrForm &PrjSavErrForm();
void CreateProjectDialogs(QWidget *Owner);
void FreeProjectDialogs();
