/*
 * Swaps the Turkish dotted and dotless capitals by hand before Qt's lower-casing, then matches by
 * plain substring search on the folded text.
 */
#include "core/utils/turkish_text.h"

QString turkishFold(const QString& text) {
    QString folded = text;
    for (QChar& c : folded) {
        if (c == u'I')
            c = u'ı';
        else if (c == u'İ')
            c = u'i';
    }
    return folded.toLower();
}

bool turkishContains(const QString& text, const QString& foldedQuery) {
    // An empty query matches every text.
    return foldedQuery.isEmpty() || turkishFold(text).contains(foldedQuery);
}
