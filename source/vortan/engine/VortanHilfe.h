#pragma once
// The workbench's help topics: help contexts are anchors of the help page hilfe/selkanhilfe.html.
#include <string>

constexpr int VortanHilfeThemen = 100000;

// The anchor of a help context; "themen" (the list of topics) for one without a topic of its own.
std::string VortanHilfeAnker(int Context);
