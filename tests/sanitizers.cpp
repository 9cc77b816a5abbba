// The sanitizers' settings of every test program, built into it so that a program run by
// hand (or listed by ctest's discovery, outside the tests' environment) behaves as under
// ctest: the first report stops the program, and LeakSanitizer reads the third-party
// suppressions of tests/lsan.supp. The environment's *SAN_OPTIONS, when set, come after.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    return MESURIEL_ASAN_OPTIONS;
}

extern "C" const char *__ubsan_default_options()
{
    return MESURIEL_UBSAN_OPTIONS;
}

extern "C" const char *__lsan_default_options()
{
    return MESURIEL_LSAN_OPTIONS;
}
#endif
