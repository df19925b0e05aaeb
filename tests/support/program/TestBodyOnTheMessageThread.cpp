#include "support/TestProgramKind.h"

// A program testing the GUI and panel layers: its test bodies act as the program's own events on
// the message thread, where nothing may block.
const bool korveltest::C_testBodyStandsForAWorker = false;
