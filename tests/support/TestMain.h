#pragma once

#include <QApplication>
#include <QTest>

// Runs one Qt Test class in a private, throw-away user environment: HOME and the XDG folders
// point into a temporary directory, so tests never touch the real user's files.
namespace TestSupport {
void isolateUserFolders();
}

#define TAVRICK_TEST_MAIN(TestClass)             \
    int main(int argc, char** argv) {            \
        TestSupport::isolateUserFolders();       \
        QApplication app(argc, argv);            \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass tc;                            \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&tc, argc, argv);    \
    }
