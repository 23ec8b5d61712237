/*
 * Backs up a store as JSON, restores it into a second empty store and requires the same plans and
 * categories back. RandomDataSet draws texts, amounts and optional fields from a seeded Mersenne
 * Twister, so each seed gives the same data on every run. expectRoundTrip stamps each original
 * plan and its instalments with the restore time, the one change a restore may make, before
 * comparing. One test runs twelve seeds; the other fills each record limit to its largest value.
 */
#include "backup_fixture.h"

#include "data/models/record_limits.h"
#include "support/record_builders.h"

#include <random>

namespace {

// Random but valid data sets: any texts the limits allow (Turkish letters, emoji, quotes,
// backslashes, control characters, the longest text), amounts of every size, the longest
// schedule with the most reminder days, optional fields set or not.
class RandomDataSet {
public:
    explicit RandomDataSet(unsigned seed)
        : m_random(seed) {}

    // The length is drawn from 1 to maxChars in UTF-16 units, and pieces are appended until it is
    // reached, then cut. Cutting can stop inside a piece: with a length of 2 and "💳🏠" drawn first,
    // left(2) keeps only "💳".
    QString text(int maxChars) {
        static const QStringList pieces = {
            QStringLiteral("Kira"),    QStringLiteral("ğüşıöçĞÜŞİÖÇ"),
            QStringLiteral("💳🏠"),      QStringLiteral("\"alıntı\""),
            QStringLiteral("\\yol\\"), QStringLiteral("\n\t"),
            QString(QChar(1)),         QStringLiteral("€ $ ₺"),
            QStringLiteral(" "),       QStringLiteral("</script>")};
        QString result;
        const int length = pick(1, maxChars);
        while (result.size() < length)
            result += pieces[pick(0, int(pieces.size()) - 1)];
        return result.left(length).isEmpty() ? QStringLiteral("x") : result.left(length);
    }

    double amount() {
        // One draw in three takes a sample (zero, a cent, a huge value, a tiny fraction, a
        // negative); the rest are uniform between 0 and 1e7.
        static const double samples[] = {0.0, 0.01, 1250.5, 999'999'999.99, 1e15, 1e-7, -3.5};
        if (pick(0, 2) == 0)
            return samples[pick(0, 6)];
        return std::uniform_real_distribution<double>(0, 1e7)(m_random);
    }

    // A coin flip per call, so each optional field is set about half the time.
    template <typename T> std::optional<T> maybe(T value) {
        return pick(0, 1) ? std::optional<T>(std::move(value)) : std::nullopt;
    }

    PaymentItem item(const QString& id, int count, QList<int> thresholds) {
        // Days go only up to 28, so the start date is valid in every month.
        PaymentItem plan = makeItem(id, count, QDate(2020 + pick(0, 10), pick(1, 12), pick(1, 28)),
                                    std::move(thresholds));
        plan.title = text(120);
        plan.subCategory = maybe(text(40));
        plan.totalAmount = maybe(amount());
        plan.currency = QStringList{"TRY", "USD", "EUR"}[pick(0, 2)];
        plan.notes = maybe(text(2000));
        plan.isAutoRenew = false; // a renewal would change what is compared
        // About one plan in four is stopped, with a fixed stop time.
        plan.isStopped = pick(0, 3) == 0;
        if (plan.isStopped)
            plan.stoppedDate = DateTime::utc(QDate(2024, 1, 2), 123'456);
        for (Installment& installment : plan.installments) {
            installment.amount = amount();
            installment.isPaid = pick(0, 1);
            // The paid time of day is a whole number of seconds, stored in microseconds.
            if (installment.isPaid)
                installment.paidDate =
                    DateTime::utc(QDate(2024, 5, 6), pick(0, 86'399) * 1'000'000LL);
            installment.notes = maybe(text(60));
            installment.alertEmail = maybe(text(30));
        }
        return plan;
    }

    // Both bounds are inclusive.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

class BackupRoundTrip : public BackupFixture {
protected:
    // Writes the store's backup, restores it into a second store and compares.
    void expectRoundTrip() {
        const QByteArray backup = service.backupFileJson();
        TempDatabase otherDb;
        MemorySettingsStore otherSettings;
        // The second service gets no dialogs or file manager; restoreBackup works on the bytes
        // passed to it.
        BackupService other(otherDb.helper(), otherSettings, nullptr, nullptr);
        const RestoreResult result = other.restoreBackup(backup, true);
        ASSERT_EQ(result.status, RestoreResult::Status::restored) << qPrintable(result.message);

        const QList<PaymentItem> before = store().getAllPaymentItems(true);
        const QList<PaymentItem> after = otherDb->getAllPaymentItems(true);
        EXPECT_EQ(result.count, before.size());
        ASSERT_EQ(after.size(), before.size());
        const DateTime restoredAt = Clock::nowUtc();
        // Plans are compared by index, which relies on both stores listing them in the same order.
        for (qsizetype i = 0; i < before.size(); ++i) {
            // A restore stamps plans and instalments with its own time, nothing else.
            QList<Installment> stamped;
            for (const Installment& installment : before[i].installments)
                stamped.append(installment.copyWith(restoredAt));
            EXPECT_EQ(after[i], before[i].copyWith(restoredAt, stamped)) << i;
        }
        EXPECT_EQ(otherDb->getCategories(), store().getCategories());
    }
};

} // namespace

TEST_F(BackupRoundTrip, randomDataSetsRestoreAsTheyWereBackedUp) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // SCOPED_TRACE adds the seed to each failure message, so a failing data set can be rebuilt
        // from it.
        SCOPED_TRACE(seed);
        store().clearAllData();
        RandomDataSet random(seed);
        const int plans = random.pick(0, 25);
        for (int p = 0; p < plans; ++p) {
            QList<int> thresholds;
            for (int t = random.pick(0, 4); t > 0; --t)
                thresholds.append(random.pick(0, 60));
            // Ids combine seed and index, so each plan in a data set is unique.
            store().insertPaymentItem(random.item(QStringLiteral("p%1-%2").arg(seed).arg(p),
                                                  random.pick(1, 24), thresholds));
        }
        Category category = makeCategory(QStringLiteral("c%1").arg(seed), random.text(50),
                                         DateTime::utc(QDate(2024, 2, 3), 0));
        store().insertCategory(category);
        expectRoundTrip();
    }
}

TEST_F(BackupRoundTrip, theLargestValuesEachLimitAllowsRestore) {
    RandomDataSet random(99);
    QList<int> thresholds;
    // Thresholds 0 to kMaxReminderThresholds-1 give the most reminder days allowed.
    for (int t = 0; t < record_limits::kMaxReminderThresholds; ++t)
        thresholds.append(t);
    PaymentItem longest =
        random.item(QStringLiteral("longest"), record_limits::kMaxInstallments, thresholds);
    // The longest text, of characters that each take several bytes and escapes in JSON.
    const QString piece = QStringLiteral("ş\"\\\n💳");
    const qsizetype pieceBytes = piece.toUtf8().size();
    const qsizetype limit = qsizetype(record_limits::kMaxTextBytes);
    // The piece is 9 UTF-8 bytes (ş 2, quote, backslash and newline 1 each, the emoji 4). Whole
    // pieces fill the limit and one-byte 'x's make up the rest: a 100-byte limit would give 11
    // pieces and one x.
    QString note = piece.repeated(limit / pieceBytes);
    note += QString(limit % pieceBytes, u'x');
    ASSERT_EQ(note.toUtf8().size(), limit);
    longest.notes = note;
    store().insertPaymentItem(longest);
    expectRoundTrip();
}
