// The archive tests' entry: Qt's database drivers are looked up through the application.

#include "ArchiveFixtures.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The server stops before the application goes.
    quendral::archive::test::stopServer();
    return result;
}
