#include "core/utils/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(QSettingsStore, keepsTypesAcrossInstances) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QSettingsStore store(path);
        store.setString(QStringLiteral("text"), QStringLiteral("1"));
        store.setBool(QStringLiteral("flag"), true);
        store.setInt(QStringLiteral("count"), -42);
        store.setReal(QStringLiteral("scale"), 1.15);
    }
    QSettingsStore store(path);
    EXPECT_EQ(store.getString(QStringLiteral("text")), QStringLiteral("1"));
    EXPECT_EQ(store.getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(store.getInt(QStringLiteral("count")), -42);
    EXPECT_EQ(store.getReal(QStringLiteral("scale")), 1.15);
    // A value of another type than asked for reads as absent.
    EXPECT_FALSE(store.getBool(QStringLiteral("text")).has_value());
    EXPECT_FALSE(store.getInt(QStringLiteral("scale")).has_value());
    store.remove(QStringLiteral("flag"));
    EXPECT_FALSE(store.contains(QStringLiteral("flag")));
}
