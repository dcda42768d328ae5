#pragma once
// The schematic window of a document window, and the text printouts of the result windows on the
// program's printer.
class QWidget;
class TSchemaForm;
class TSknDocForm;
class TSknDokument;
class TSKNPreferences;
struct TSelkanGlobals;

// Points the text printouts of the result windows at the program's print file, margins and
// printer (Globals must outlive every printout).
void SchemaDruckEinrichten(const TSelkanGlobals &Globals);
// The document's schematic window: shown, or created when there is none. A new window follows the
// document from then on (caption, binding while analysed, its close with the document) and keeps
// Prefs and Globals for its drawing and its settings dialogs; both must outlive it.
void SchemaZeigen(TSknDocForm &D, TSKNPreferences &Prefs, TSelkanGlobals &Globals);
// The open schematic window that follows the document; nullptr when there is none.
TSchemaForm *SchemaVon(const TSknDokument &Dok);
// The document's open schematic window, if any, comes to the front; the active window stays
// active.
void SchemaNachVorn(const TSknDokument &Dok);
// The document whose schematic window is shown in Frame (the MDI frame or the window itself);
// nullptr for any other window.
TSknDokument *SchemaDokument(const QWidget *Frame);
// "Einstellungen" and "Farbeinstellungen" of a schematic window with the program's settings;
// true when the dialog closed with OK. After new colours every schematic window redraws.
bool SchemaEinstellungenZeigen(TSchemaForm &F, TSKNPreferences &Prefs, TSelkanGlobals &Globals);
bool SchemaFarbenZeigen(TSchemaForm &F, TSelkanGlobals &Globals);
// Redraws every schematic window of the program.
void RefreshSchemaForms();
