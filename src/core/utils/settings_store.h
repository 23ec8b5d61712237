#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <type_traits>

class QSettings;

// One key of the settings store with its value type and its default. Every key is declared
// once, in core/config/setting_keys.h; code reads and writes through the typed accessors below.
template <typename T> struct Setting {
    static_assert(std::is_same_v<T, QString> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, qint64> || std::is_same_v<T, double>,
                  "the settings store keeps texts, booleans, integers and reals");
    // Texts default to a UTF-8 literal so that keys stay constant expressions.
    using Fallback = std::conditional_t<std::is_same_v<T, QString>, const char*, T>;

    const char* name;
    Fallback fallback;

    QString key() const { return QString::fromLatin1(name); }
    T defaultValue() const {
        if constexpr (std::is_same_v<T, QString>)
            return QString::fromUtf8(fallback);
        else
            return fallback;
    }
};

// The key-value store of small settings: texts, booleans, integers and reals.
// A value of another type than asked for reads as absent.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    virtual std::optional<double> getReal(const QString& key) const = 0;

    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual void setInt(const QString& key, qint64 value) = 0;
    virtual void setReal(const QString& key, double value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool contains(const QString& key) const = 0;
    // Takes in what another process wrote since the store was read.
    virtual void reload() {}

    // Typed access by declared key. find answers absent for a missing value or one of another
    // type; value falls back to the key's default.
    template <typename T> std::optional<T> find(const Setting<T>& setting) const {
        if constexpr (std::is_same_v<T, QString>)
            return getString(setting.key());
        else if constexpr (std::is_same_v<T, bool>)
            return getBool(setting.key());
        else if constexpr (std::is_same_v<T, qint64>)
            return getInt(setting.key());
        else
            return getReal(setting.key());
    }
    template <typename T> T value(const Setting<T>& setting) const {
        return find(setting).value_or(setting.defaultValue());
    }
    template <typename T>
    void set(const Setting<T>& setting, const std::type_identity_t<T>& value) {
        if constexpr (std::is_same_v<T, QString>)
            setString(setting.key(), value);
        else if constexpr (std::is_same_v<T, bool>)
            setBool(setting.key(), value);
        else if constexpr (std::is_same_v<T, qint64>)
            setInt(setting.key(), value);
        else
            setReal(setting.key(), value);
    }
    template <typename T> void unset(const Setting<T>& setting) { remove(setting.key()); }
    template <typename T> bool has(const Setting<T>& setting) const {
        return contains(setting.key());
    }
};

// Backed by QSettings: an INI file when a path is given, else the platform's default location.
class QSettingsStore : public SettingsStore {
public:
    explicit QSettingsStore(const QString& iniPath = {});
    ~QSettingsStore() override;

    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    std::optional<double> getReal(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void setBool(const QString& key, bool value) override;
    void setInt(const QString& key, qint64 value) override;
    void setReal(const QString& key, double value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override;
    void reload() override;

private:
    // INI files lose value types, so each value is stored with a one-letter type tag.
    std::optional<QString> tagged(const QString& key, QChar tag) const;
    void setTagged(const QString& key, QChar tag, const QString& text);

    std::unique_ptr<QSettings> m_settings;
};

// For tests: values kept in memory with their types.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    std::optional<double> getReal(const QString& key) const override;
    void setString(const QString& key, const QString& value) override { m_values[key] = value; }
    void setBool(const QString& key, bool value) override { m_values[key] = value; }
    void setInt(const QString& key, qint64 value) override { m_values[key] = value; }
    void setReal(const QString& key, double value) override { m_values[key] = value; }
    void remove(const QString& key) override { m_values.remove(key); }
    bool contains(const QString& key) const override { return m_values.contains(key); }

private:
    QMap<QString, QVariant> m_values;
};
