// Built into every test program of a sanitizer build (cmake/tavl_helpers.cmake) and every fuzz
// target (tests/fuzz/CMakeLists.txt).
//
// The tests load and unload the driver libraries many times, and those libraries keep
// thread_local state. LeakSanitizer's tracking of dynamically allocated thread-local blocks then
// meets entries of unloaded libraries and stops with "LeakSanitizer has encountered a fatal error"
// (LLVM 14); the thread-local blocks hold no pointers into the heap, so the tests do not track them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// fontconfig, which cairo asks for faces by name, keeps blocks it allocated until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Quietly: the tools' output is read by the tests.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
