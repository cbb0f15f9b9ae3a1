#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/TestPaths.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestPaths::isolateUserFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
