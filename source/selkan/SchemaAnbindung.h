#pragma once
// The schematic window of a document window, and the text printouts of the result windows on the
// program's printer.
class TSchemaForm;
class TSknDocForm;
class TSKNPreferences;
struct TSelkanGlobals;

// Points the text printouts of the result windows at the program's print file, margins and
// printer (Globals must outlive every printout).
void SchemaDruckEinrichten(const TSelkanGlobals &Globals);
// The document's schematic window: shown (created when there is none), bound to the document
// while it is analysed, closed with the document window. A new window keeps Prefs and Globals
// for its drawing and its settings dialogs; both must outlive it.
void SchemaZeigen(TSknDocForm &D, TSKNPreferences &Prefs, TSelkanGlobals &Globals);
void SchemaBinden(TSknDocForm &D, bool Binden);
void SchemaSchliessen(TSknDocForm &D);
class QWidget;
// The document window whose schematic window is shown in Frame (the MDI frame or the window
// itself); nullptr for any other window.
TSknDocForm *SchemaDokument(const QWidget *Frame);
// "Einstellungen" and "Farbeinstellungen" of a schematic window with the program's settings;
// true when the dialog closed with OK. After new colours every schematic window redraws.
bool SchemaEinstellungenZeigen(TSchemaForm &F, TSKNPreferences &Prefs, TSelkanGlobals &Globals);
bool SchemaFarbenZeigen(TSchemaForm &F, TSelkanGlobals &Globals);
// Redraws every schematic window of the program.
void RefreshSchemaForms();
