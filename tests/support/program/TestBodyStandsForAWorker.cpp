#include "support/TestProgramKind.h"

// A program testing a layer below the GUI: its test bodies drive that layer as a worker would.
const bool korveltest::C_testBodyStandsForAWorker = true;
