// Shared main of the test executables: a fixed time zone and an application object for Qt,
// then GoogleTest. Built twice: with widgets for the screens' tests, and without for the rest,
// which then need no display and load no widget library.

#ifdef KAVREL_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <ctime>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Europe/Istanbul has no daylight-saving time; tests that need one switch zones themselves.
#ifdef Q_OS_WIN
    // The C runtime reads TZ in a form of its own; the system's zone serves (the Wine run gives
    // it Istanbul's offset).
    qunsetenv("TZ");
    _tzset();
#else
    qputenv("TZ", "Europe/Istanbul");
    tzset();
#endif
#ifdef KAVREL_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The plugin modules are built beside the programs, not beside the tests.
    if (qEnvironmentVariableIsEmpty("KAVREL_PLUGIN_DIR"))
        qputenv("KAVREL_PLUGIN_DIR", KAVREL_PLUGIN_BUILD_DIR);
#ifdef KAVREL_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
