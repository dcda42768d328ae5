#pragma once
// Connects the document window's commands to the schematic window, the result tables and the
// pole windows, and the text printouts of those windows to the program's printer.
void InstallSchemaHooks();
