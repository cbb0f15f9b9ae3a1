#include <QApplication>
#include <gtest/gtest.h>

#include "support/TestPaths.h"
#include "support/TsanOptions.h"

// OpenSSL keeps per-thread state that is released only at process exit; a
// request thread stopped mid-handshake can leave it behind. The web engine
// and the font configuration it loads keep theirs until then too.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libcrypto.so\nleak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The HTML viewers' engine runs as root (as CI does) only without its sandbox.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestPaths::isolateUserFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
