/*
 * Implements the two settings stores. QSettingsStore keeps every value as text behind a type tag,
 * such as "i:42" or "b:1"; setTagged writes it and syncs, and tagged reads it back, answering
 * absent when the tag differs from the type asked. MemorySettingsStore keeps typed QVariants in a
 * map and answers absent when the stored type differs.
 */
#include "core/utils/settings_store.h"

#include <QSettings>

#include "core/utils/number_text.h"

namespace {
// Changing a tag letter makes every value already stored under it read as absent.
constexpr QChar kText = u's';
constexpr QChar kBool = u'b';
constexpr QChar kInt = u'i';
constexpr QChar kReal = u'r';
} // namespace

QSettingsStore::QSettingsStore(const QString& iniPath)
    : m_settings(iniPath.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Kavrel"),
                                                                 QStringLiteral("kavrel"))
                                   : std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QSettingsStore::~QSettingsStore() = default;

std::optional<QString> QSettingsStore::tagged(const QString& key, QChar tag) const {
    const QVariant raw = m_settings->value(key);
    if (!raw.isValid())
        return std::nullopt;
    const QString text = raw.toString();
    // A value without a tag, or with another type's tag, reads as absent: "i:42" asked for as a
    // bool fails the tag test, and "i" alone fails the size test.
    if (text.size() < 2 || text[0] != tag || text[1] != u':')
        return std::nullopt;
    // "r:4500.0" gives "4500.0".
    return text.mid(2);
}

void QSettingsStore::setTagged(const QString& key, QChar tag, const QString& text) {
    m_settings->setValue(key, QString(QString(tag) + u':' + text));
    // Writes the change to storage at once rather than whenever QSettings would.
    m_settings->sync();
}

std::optional<QString> QSettingsStore::getString(const QString& key) const {
    return tagged(key, kText);
}

std::optional<bool> QSettingsStore::getBool(const QString& key) const {
    const auto text = tagged(key, kBool);
    if (!text)
        return std::nullopt;
    // Any text but "1" reads as false, "b:yes" included.
    return *text == u"1";
}

std::optional<qint64> QSettingsStore::getInt(const QString& key) const {
    const auto text = tagged(key, kInt);
    bool ok = false;
    // ok stays false when the tag is missing or the text is no whole number, so "i:4.5" reads as
    // absent.
    const qint64 value = text ? text->toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> QSettingsStore::getReal(const QString& key) const {
    const auto text = tagged(key, kReal);
    bool ok = false;
    // A missing tag or text that does not parse leaves ok false and gives absent.
    const double value = text ? text->toDouble(&ok) : 0;
    return ok ? std::optional<double>(value) : std::nullopt;
}

void QSettingsStore::setString(const QString& key, const QString& value) {
    setTagged(key, kText, value);
}

void QSettingsStore::setBool(const QString& key, bool value) {
    setTagged(key, kBool, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void QSettingsStore::setInt(const QString& key, qint64 value) {
    setTagged(key, kInt, QString::number(value));
}

void QSettingsStore::setReal(const QString& key, double value) {
    // doubleToText keeps the shortest text that reads back exactly, so 0.1 + 0.2 is stored as
    // "0.30000000000000004" and comes back as the same double.
    setTagged(key, kReal, doubleToText(value));
}

void QSettingsStore::remove(const QString& key) {
    m_settings->remove(key);
    m_settings->sync();
}

void QSettingsStore::reload() {
    m_settings->sync();
}

// Looks at the raw key only, so a value with another type's tag counts as present even though
// every getter answers absent for it.
bool QSettingsStore::contains(const QString& key) const {
    return m_settings->contains(key);
}

std::optional<QString> MemorySettingsStore::getString(const QString& key) const {
    const QVariant v = m_values.value(key);
    // The type must match exactly: a value set through setInt is held as LongLong, so getReal on
    // the same key answers absent instead of converting.
    return v.typeId() == QMetaType::QString ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<bool> MemorySettingsStore::getBool(const QString& key) const {
    const QVariant v = m_values.value(key);
    return v.typeId() == QMetaType::Bool ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<qint64> MemorySettingsStore::getInt(const QString& key) const {
    const QVariant v = m_values.value(key);
    return v.typeId() == QMetaType::LongLong ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
}

std::optional<double> MemorySettingsStore::getReal(const QString& key) const {
    const QVariant v = m_values.value(key);
    return v.typeId() == QMetaType::Double ? std::optional<double>(v.toDouble()) : std::nullopt;
}
