#pragma once

// Included by each test main. In the ThreadSanitizer build the test programs
// read the suppressions of Qt's own uninstrumented code from tests/support/tsan.supp,
// also when they are run by hand. The local test servers (php -S, the Python
// mail and FTP servers) are started by QProcess after other threads exist; the
// child runs nothing of ours before it execs the server, so that is allowed.
#ifdef TH_TSAN_SUPPRESSIONS
extern "C" const char *__tsan_default_options() {
    return "suppressions=" TH_TSAN_SUPPRESSIONS " second_deadlock_stack=1 history_size=4 die_after_fork=0";
}
#endif
