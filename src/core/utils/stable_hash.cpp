/*
 * Hashes a text's UTF-8 bytes with 32-bit FNV-1a and keeps the low 31 bits.
 */
#include "core/utils/stable_hash.h"

int stableHash(const QString& text) {
    // FNV-1a over the UTF-8 bytes.
    quint32 hash = 2166136261u;
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return int(hash & 0x7FFFFFFFu);
}
