// Puts the input dialogs, the edit sequences and the analysis window behind the document
// window's commands.
#pragma once

void InstallSelkanHooks();
