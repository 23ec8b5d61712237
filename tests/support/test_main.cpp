// Shared main of the test executables: a fixed time zone and an application object for Qt,
// then GoogleTest.

#include <QApplication>

#include <ctime>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Europe/Istanbul has no daylight-saving time; tests that need one switch zones themselves.
    qputenv("TZ", "Europe/Istanbul");
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The chart module is built beside the program, not beside the tests.
    if (qEnvironmentVariableIsEmpty("KAVREL_PLUGIN_DIR"))
        qputenv("KAVREL_PLUGIN_DIR", KAVREL_PLUGIN_BUILD_DIR);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
