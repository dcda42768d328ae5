#pragma once
// The menu bar of every main window opens from the keyboard: F10 and a lone Alt open its first
// menu with its first item active, also where the captions carry no "&" letters; the arrows then
// move between and within the menus, Return runs the item, Escape goes back. The same two keys in
// an open menu close it.
class QApplication;

// Installs the keys for the whole program; a second call does nothing.
void InstallMenuBarKeys(QApplication &App);
