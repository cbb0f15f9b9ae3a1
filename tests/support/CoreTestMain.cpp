#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/TestPaths.h"
#include "support/TsanOptions.h"

// OpenSSL keeps per-thread state that is released only at process exit; a
// request thread stopped mid-handshake can leave it behind.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libcrypto.so\n";
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    TestPaths::isolateUserFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
