// The web engine's own library frees some objects with a size other than the
// one they were made with; that check is off for the tests that start it. Our
// code is checked by every other test.
extern "C" const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}
