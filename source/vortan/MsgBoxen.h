#pragma once
// The workbench's fixed message boxes and the dialogs that live for the whole program.
#include <QString>

class QWidget;
class TPrjCloseForm1;
class TPrjCloseForm2;
class TPrjSavErrForm;
class TFileOpenProgressForm;

void ShowReadError();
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
