/*
 * Runs AmountText::read over the shared table of amount texts and requires a value exactly where
 * the table gives one, equal to it; empty and blank input must give no value.
 */
#include "core/utils/amount_text.h"
#include "support/amount_text_cases.h"

#include <gtest/gtest.h>

TEST(AmountText, ReadsTurkishAndPlainAmountsAndRefusesTheRest) {
    for (const AmountTextCase& c : amountTextCases()) {
        const std::optional<double> value = AmountText::read(QString::fromUtf8(c.text));
        // ASSERT stops before the dereference below whenever the presence of a value differs from
        // the table.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
        }
    }
    EXPECT_FALSE(AmountText::read(QString()).has_value());
    EXPECT_FALSE(AmountText::read(QStringLiteral("   ")).has_value());
}
