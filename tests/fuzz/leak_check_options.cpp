// The leak check of the fuzzer's tests that run the engine in their own process, as the
// engine's other sanitized tests have it: memory that libraries keep for the life of the
// process is not the engine's leak. Set here, not in the tests' environment, where a
// discovered test takes one variable of a list alone.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" EMBER_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
