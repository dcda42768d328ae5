#pragma once
// The start routine of vortanw.
#include <QStringList>

class TVortanMainForm;

// Runs the program on the running QApplication; returns its exit code. A second start hands
// its items to the running program and returns 0 at once.
int VortanMain(const QStringList &Arguments);

// "hilfe/selkanhilfe.html" in the program folder; a message when it is missing.
bool CheckHelpFile();
