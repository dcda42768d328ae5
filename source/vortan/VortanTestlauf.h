#pragma once
// An unattended pass of the workbench for the test that runs both programs on one bus: with
// BVK_VORTANW_TESTLAUF set, the first extern task gets a short Hooke-Jeeves run, message boxes
// are answered with their default button, the extern close question with "&Ja" (value "Ja") or
// "&Nein" (any other value), and the workbench closes.
class TVortanMainForm;

// Does nothing unless the variable is set; read once at start-up.
void StartTestlauf(TVortanMainForm &Main);
