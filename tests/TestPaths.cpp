/*
 * Hands out two folder paths fixed when the program is compiled.
 */
#include "TestPaths.h"

const char* TarvexTestDataDir() { return TARVEX_TEST_DATA_PATH; }

const char* TarvexTestOutputDir() { return TARVEX_TEST_OUTPUT_PATH; }
