#pragma once
// Moved to tests/support/ModalHelper.h; this name stays for test files that still include it bare.
#include "support/ModalHelper.h"
