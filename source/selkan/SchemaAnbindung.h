#pragma once
// The schematic window of a document window, and the text printouts of the result windows on the
// program's printer.
class TSchemaForm;
class TSknDocForm;

// Points the text printouts of the result windows at the program's print file and printer.
void SchemaDruckEinrichten();
// The document's schematic window: shown (created when there is none), bound to the document
// while it is analysed, closed with the document window.
void SchemaZeigen(TSknDocForm &D);
void SchemaBinden(TSknDocForm &D, bool Binden);
void SchemaSchliessen(TSknDocForm &D);
class QWidget;
// The document window whose schematic window is shown in Frame (the MDI frame or the window
// itself); nullptr for any other window.
TSknDocForm *SchemaDokument(const QWidget *Frame);
// "Einstellungen" and "Farbeinstellungen" of a schematic window with the program's settings;
// true when the dialog closed with OK. After new colours every schematic window redraws.
bool SchemaEinstellungenZeigen(TSchemaForm &F);
bool SchemaFarbenZeigen(TSchemaForm &F);
// Redraws every schematic window of the program.
void RefreshSchemaForms();
