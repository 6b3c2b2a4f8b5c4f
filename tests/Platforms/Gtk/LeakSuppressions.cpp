// Fontconfig keeps its configuration and font caches for the life of the
// process and never frees them; the leak checker of the sanitizer build
// would report them at exit. Leaks of our own code are still reported.

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
