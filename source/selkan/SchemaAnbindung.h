#pragma once
// Connects the document window's commands to the schematic window, the result tables and the
// pole windows, and the text printouts of those windows to the program's printer.
void InstallSchemaHooks();

class QWidget;
class TSchemaForm;
class TSknDocForm;
// The document window whose schematic window is shown in Frame (the MDI frame or the window
// itself); nullptr for any other window.
TSknDocForm *SchemaDokument(const QWidget *Frame);
// "Einstellungen" and "Farbeinstellungen" of a schematic window with the program's settings;
// true when the dialog closed with OK. After new colours every schematic window redraws.
bool SchemaEinstellungenZeigen(TSchemaForm &F);
bool SchemaFarbenZeigen(TSchemaForm &F);
// Redraws every schematic window of the program.
void RefreshSchemaForms();
