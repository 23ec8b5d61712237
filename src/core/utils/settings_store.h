#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QSettings;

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
