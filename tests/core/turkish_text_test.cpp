#include "core/utils/turkish_text.h"

#include <gtest/gtest.h>

TEST(TurkishText, FoldsByTurkishRules) {
    struct Case {
        const char* text;
        const char* folded;
    };
    // Each row pairs an input with its expected fold; the last row shows digits, dots and spaces
    // passing through unchanged.
    const Case cases[] = {
        {"IŞIK", "ışık"},           {"İzmir", "izmir"},
        {"ISPARTA", "ısparta"},     {"İSTANBUL", "istanbul"},
        {"Çiğ Köfte", "çiğ köfte"}, {"ÖĞÜŞ", "öğüş"},
        {"ılık", "ılık"},           {"MTV 1. Taksit", "mtv 1. taksit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(turkishFold(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

TEST(TurkishText, ContainsMatchesEitherCase) {
    EXPECT_TRUE(
        turkishContains(QStringLiteral("Kasko Poliçesi"), turkishFold(QStringLiteral("POLİÇE"))));
    EXPECT_TRUE(
        turkishContains(QStringLiteral("IŞIK FATURASI"), turkishFold(QStringLiteral("ışık"))));
    EXPECT_FALSE(
        turkishContains(QStringLiteral("IŞIK FATURASI"), turkishFold(QStringLiteral("isik"))));
    // AIDAT folds to aıdat with a dotless ı, which does not match the dotted i of Aidat; an empty
    // needle, below, matches any text.
    EXPECT_FALSE(turkishContains(QStringLiteral("Aidat"), turkishFold(QStringLiteral("AIDAT"))));
    EXPECT_TRUE(turkishContains(QStringLiteral("anything"), QString()));
}
