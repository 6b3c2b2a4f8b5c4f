#pragma once
// The folders a test program reads fixtures from and writes artefacts to.
// Every test file sees this header (the build includes it first). The paths
// are compiled into one small file per program, so that the test files hold
// no path of the checkout and the compiler cache serves them to any checkout.

// tests/<folder>/data in the source tree.
const char* TarvexTestDataDir();
// test-output in the build folder.
const char* TarvexTestOutputDir();

#define TARVEX_TEST_DATA_DIR (TarvexTestDataDir())
#define TARVEX_TEST_OUTPUT_DIR (TarvexTestOutputDir())
