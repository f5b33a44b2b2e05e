// In the sanitizer build the options the suite runs under are the
// program's defaults, so they hold however it starts: one case from ctest,
// the list of cases ctest asks for, a shuffled run replayed by hand, or a
// whole run of the program that a test starts as a child. Options in the
// environment still take precedence.
#ifdef PELLOWIN_ASAN_OPTIONS
extern "C" const char *__asan_default_options() { return PELLOWIN_ASAN_OPTIONS; }
extern "C" const char *__ubsan_default_options() { return PELLOWIN_UBSAN_OPTIONS; }
extern "C" const char *__lsan_default_options() { return PELLOWIN_LSAN_OPTIONS; }
#endif
