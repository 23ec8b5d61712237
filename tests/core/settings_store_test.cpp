/*
 * Checks two settings stores. QSettingsStore writes typed values to an INI file that a second
 * instance reads back, and it reports a value stored with another type as absent.
 * MemorySettingsStore answers declared SettingKeys with their default when nothing usable is
 * stored.
 */
#include "core/utils/settings_store.h"

#include "core/config/setting_keys.h"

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

TEST(SettingsStore, declaredKeysFallBackToTheirDefault) {
    MemorySettingsStore store;
    EXPECT_EQ(store.value(SettingKeys::autoSyncEnabled), true);
    EXPECT_EQ(store.value(SettingKeys::lockTimeoutMinutes), 5);
    EXPECT_EQ(store.value(SettingKeys::notificationAlertMode), QStringLiteral("sound"));
    // lastSyncTime has no default, so find gives an empty optional.
    EXPECT_FALSE(store.find(SettingKeys::lastSyncTime).has_value());

    // A value stored with another type by an older version is not taken for the setting.
    store.setString(SettingKeys::fontScale.key(), QStringLiteral("1.2"));
    // A string "1.2" is not taken as a real number, so the declared default 1.0 comes back.
    EXPECT_EQ(store.value(SettingKeys::fontScale), 1.0);

    store.set(SettingKeys::lockTimeoutMinutes, -1);
    // The typed key writes under the literal name security_lock_timeout_minutes, and a negative
    // value is stored as given.
    EXPECT_EQ(store.getInt(QStringLiteral("security_lock_timeout_minutes")), -1);
    store.unset(SettingKeys::lockTimeoutMinutes);
    EXPECT_FALSE(store.has(SettingKeys::lockTimeoutMinutes));
}
