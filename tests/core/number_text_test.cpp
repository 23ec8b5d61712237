/*
 * Checks that doubleToText writes the shortest text that reads back to the same double, adds ".0"
 * to whole numbers and writes NaN as "NaN".
 */
#include "core/utils/number_text.h"

#include <limits>

#include <gtest/gtest.h>

TEST(DoubleToText, shortestRoundTripWithPointZero) {
    EXPECT_EQ(doubleToText(4500), QStringLiteral("4500.0"));
    EXPECT_EQ(doubleToText(0), QStringLiteral("0.0"));
    EXPECT_EQ(doubleToText(299.99), QStringLiteral("299.99"));
    // 100/3 needs all 17 significant digits to read back to the same double.
    EXPECT_EQ(doubleToText(100.0 / 3), QStringLiteral("33.333333333333336"));
    EXPECT_EQ(doubleToText(-12.5), QStringLiteral("-12.5"));
    EXPECT_EQ(doubleToText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
}
