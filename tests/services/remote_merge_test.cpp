/*
 * Tests `smartMergeFromRemote`, which merges a remote export document into the local store. Each
 * plan, instalment and category is chosen by its `updatedAt` time, deletion records (tombstones)
 * are applied in both directions, a wipe mark is honoured, and the whole merge rolls back on
 * failure. The helpers build items with uniform times and documents in the export shape, and the
 * fixture's `stored` reads one plan back for comparison.
 */
#include "backup_fixture.h"
#include "core/config/setting_keys.h"

#include "support/record_builders.h"

namespace {

DateTime at(int day, int hour = 0) {
    // Times are UTC in February 2025, with the offset in microseconds. The `qint64` cast keeps
    // hour 1 (3,600,000,000) from overflowing `int`.
    return DateTime::utc(QDate(2025, 2, day), qint64(hour) * 3600 * 1'000'000);
}

// An item whose item and instalment times are all `updatedAt`.
PaymentItem itemAt(const QString& id, int count, DateTime updatedAt) {
    PaymentItem item = makeItem(id, count, QDate(2025, 4, 1));
    item.updatedAt = updatedAt;
    for (Installment& installment : item.installments)
        installment.updatedAt = updatedAt;
    return item;
}

RowMap documentWith(const QList<PaymentItem>& items, const QList<Category>& categories = {},
                    const QMap<QString, QString>& tombstones = {}) {
    // A minimal export document. Tombstones go under `deletedPaymentItemIds` as an object mapping
    // each id to an ISO time.
    RowMap document = RowMap::object();
    document["app"] = "Kavrel";
    document["version"] = "1.3.1";
    document["exportedAt"] = "2025-03-10T12:00:00.000Z";
    document["categories"] = RowMap::array();
    for (const Category& category : categories)
        document["categories"].push_back(category.toMap());
    document["paymentItems"] = RowMap::array();
    for (const PaymentItem& item : items)
        document["paymentItems"].push_back(item.toDocumentMap());
    document["deletedPaymentItemIds"] = RowMap::object();
    for (auto it = tombstones.cbegin(); it != tombstones.cend(); ++it)
        document["deletedPaymentItemIds"][row::toStd(it.key())] = row::toStd(it.value());
    return document;
}

class Merge : public BackupFixture {
protected:
    PaymentItem stored(const QString& id) {
        for (const PaymentItem& item : store().getAllPaymentItems(true))
            if (item.id == id)
                return item;
        // Records a failure and returns an empty item, so the test goes on and reports its other
        // checks.
        ADD_FAILURE() << "no item " << id.toStdString();
        return {};
    }
};

TEST_F(Merge, markerDecidesWhetherTheDocumentIsOurs) {
    const PaymentItem remote = itemAt(QStringLiteral("r"), 1, at(1));
    RowMap document = documentWith({remote});

    // A foreign or non-string app marker rejects the document before any write, including the
    // tombstone setting.
    document["app"] = "BaşkaUygulama";
    EXPECT_FALSE(service.smartMergeFromRemote(document));
    document["app"] = 5;
    EXPECT_FALSE(service.smartMergeFromRemote(document));
    EXPECT_TRUE(itemIds().isEmpty());
    EXPECT_FALSE(settings.contains(SettingKeys::deletedPaymentIds.key()));

    // A null or missing marker is accepted. The merge writes nothing to `sync_queue`.
    document["app"] = nullptr;
    EXPECT_TRUE(service.smartMergeFromRemote(document));
    document.erase("app");
    EXPECT_TRUE(service.smartMergeFromRemote(document));
    EXPECT_EQ(itemIds(), QStringList{"r"});
    EXPECT_EQ(count("SELECT count(*) FROM sync_queue"), 0);
}

TEST_F(Merge, equalTimesKeepTheLocalItemAndItsInstalments) {
    const PaymentItem local = itemAt(QStringLiteral("p"), 2, at(5));
    store().insertPaymentItem(local);
    PaymentItem remote = itemAt(QStringLiteral("p"), 3, at(5));
    remote.title = QStringLiteral("Uzak başlık");
    // With equal times the local side wins, down to its instalment count of 2 rather than 3.
    remote.installments[0].amount = 999; // same time as the local one: local stays

    ASSERT_TRUE(service.smartMergeFromRemote(documentWith({remote})));
    const PaymentItem merged = stored(QStringLiteral("p"));
    EXPECT_EQ(merged.title, local.title);
    EXPECT_EQ(merged.installments, local.installments);
}

TEST_F(Merge, unchangedDocumentWritesNothing) {
    store().insertPaymentItem(itemAt(QStringLiteral("p"), 3, at(5)));
    const QList<PaymentItem> before = store().getAllPaymentItems(true);
    const RowMap document = service.exportDataMap();
    // Aborts any update of a plan row and any deletion of an instalment, so merging back the
    // store's own export passes only if it writes none of these.
    store().database().exec("CREATE TRIGGER noItemWrites BEFORE UPDATE ON payment_items "
                            "BEGIN SELECT RAISE(ABORT, 'written'); END;"
                            "CREATE TRIGGER noInstalmentWrites BEFORE DELETE ON installments "
                            "BEGIN SELECT RAISE(ABORT, 'written'); END;");

    EXPECT_TRUE(service.smartMergeFromRemote(document));
    EXPECT_EQ(store().getAllPaymentItems(true), before);
}

TEST_F(Merge, newerRemoteWinsPerItemAndPerInstalment) {
    PaymentItem local = itemAt(QStringLiteral("p"), 2, at(5));
    // The plan is decided by its own time (remote 7 beats 5) and each instalment by its own: local
    // instalment 0 at 9 beats the remote 7.
    local.installments[0].updatedAt = at(9); // paid here later than the remote change
    local.installments[0].isPaid = true;
    store().insertPaymentItem(local);

    PaymentItem remote = itemAt(QStringLiteral("p"), 2, at(7));
    remote.title = QStringLiteral("Uzak başlık");
    remote.installments[1].amount = 250;
    remote.reminders = {remote.reminders.first()};

    ASSERT_TRUE(service.smartMergeFromRemote(documentWith({remote})));
    const PaymentItem merged = stored(QStringLiteral("p"));
    EXPECT_EQ(merged.title, remote.title);
    EXPECT_EQ(merged.updatedAt, at(7));
    EXPECT_EQ(merged.reminders, remote.reminders);
    ASSERT_EQ(merged.installments.size(), 2);
    EXPECT_EQ(merged.installments[0], local.installments[0]);  // local newer
    EXPECT_EQ(merged.installments[1], remote.installments[1]); // remote newer
}

// A plan lowered from 17 to 3 instalments on one side: whichever side holds the newer version,
// the surplus unpaid instalments go and the paid ones stay, named in the log.
TEST_F(Merge, instalmentsFollowTheNewerVersionButPaymentsAreNeverDropped) {
    for (const bool loweredRemotely : {true, false}) {
        SCOPED_TRACE(loweredRemotely ? "lowered remotely" : "lowered here");
        diagnostics.clear();
        store().clearAllData();
        PaymentItem longer = itemAt(QStringLiteral("p"), 17, at(5));
        longer.installments[9].isPaid = true; // #10
        PaymentItem lowered = itemAt(QStringLiteral("p"), 3, at(8));
        // Both directions are run: the newer version (time 8, three instalments) wins either way,
        // but paid instalment 10 of the older version survives and is logged.
        store().insertPaymentItem(loweredRemotely ? longer : lowered);

        ASSERT_TRUE(
            service.smartMergeFromRemote(documentWith({loweredRemotely ? lowered : longer})));

        const PaymentItem merged = stored(QStringLiteral("p"));
        EXPECT_EQ(merged.installmentCount, 3);
        QList<int> numbers;
        for (const Installment& installment : merged.installments)
            numbers.append(installment.installmentNumber);
        // Instalments 1 to 3 from the newer version, plus the paid 10.
        EXPECT_EQ(numbers, (QList<int>{1, 2, 3, 10}));
        EXPECT_TRUE(merged.installments[3].isPaid);
        EXPECT_TRUE(logged(QStringLiteral("Smart merge kept a paid instalment: p #10")))
            << diagnostics.join(u'\n').toStdString();
    }
}

// New plans go in after the other changes: many of them under indexes built again afterwards,
// a few into the indexes as they stand. Either way the store ends the same and indexed.
TEST_F(Merge, newPlansAreWrittenWithTheIndexesKeptOrRebuilt) {
    struct Case {
        const char* name;
        int localInstalments;
        int newPlans;
    };
    // "Many" means three new plans of four instalments against one local instalment, and "few"
    // means one new plan against 40. Either path must leave all eight `idx_` indexes.
    for (const Case& c : {Case{"many new records", 1, 3}, Case{"few new records", 40, 1}}) {
        SCOPED_TRACE(c.name);
        store().clearAllData();
        store().insertPaymentItem(itemAt(QStringLiteral("p"), c.localInstalments, at(5)));
        PaymentItem changed = itemAt(QStringLiteral("p"), 2, at(9));
        changed.title = QStringLiteral("Değişti");
        QList<PaymentItem> remote{changed};
        for (int i = 0; i < c.newPlans; ++i)
            remote.append(itemAt(QStringLiteral("n%1").arg(i), 4, at(3)));

        ASSERT_TRUE(service.smartMergeFromRemote(documentWith(remote)));
        for (const PaymentItem& item : std::as_const(remote))
            EXPECT_EQ(stored(item.id), item) << item.id.toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                        "name LIKE 'idx_%'"),
                  8);
    }
}

TEST_F(Merge, tombstonesCarryDeletionsBothWays) {
    store().insertPaymentItem(itemAt(QStringLiteral("deletedThere"), 1, at(1)));
    store().insertPaymentItem(itemAt(QStringLiteral("changedHere"), 1, at(10)));
    store().insertPaymentItem(itemAt(QStringLiteral("recreated"), 1, at(1)));
    service.saveDeletedPaymentIds({{"deletedHere", at(5).toIso()}});

    // Time decides each case. deletedThere (local 1, tombstone 2) is deleted. changedHere (local
    // 10, tombstone 3) stays and its tombstone is dropped. recreated (tombstone 6, remote 8) comes
    // back in its remote form. deletedHere (tombstone 5, remote 4) stays deleted.
    const RowMap document = documentWith({itemAt(QStringLiteral("deletedHere"), 1, at(4)),
                                          itemAt(QStringLiteral("recreated"), 2, at(8))},
                                         {},
                                         {{"deletedThere", at(2).toIso()},
                                          {"changedHere", at(3).toIso()},
                                          {"recreated", at(6).toIso()}});
    ASSERT_TRUE(service.smartMergeFromRemote(document));

    EXPECT_EQ(itemIds(), (QStringList{"changedHere", "recreated"}));
    // The remote form arrives whole: the local copy was deleted before it came in.
    EXPECT_EQ(stored(QStringLiteral("recreated")), itemAt(QStringLiteral("recreated"), 2, at(8)));
    const QMap<QString, QString> expected{{"deletedHere", at(5).toIso()},
                                          {"deletedThere", at(2).toIso()}};
    EXPECT_EQ(service.getDeletedPaymentIds(), expected);
}

TEST_F(Merge, laterTombstoneTimeWinsAndUnreadableTimesLose) {
    service.saveDeletedPaymentIds(
        {{"a", at(3).toIso()}, {"b", QStringLiteral("dün")}, {"c", at(3).toIso()}});
    // a keeps the later local 3 and c the local 3 over an unreadable remote time. b takes the
    // remote 1 over an unreadable local time, and d is new.
    const RowMap document = documentWith({}, {},
                                         {{"a", at(2).toIso()},
                                          {"b", at(1).toIso()},
                                          {"c", QStringLiteral("bozuk")},
                                          {"d", at(1).toIso()}});
    ASSERT_TRUE(service.smartMergeFromRemote(document));
    const QMap<QString, QString> expected{
        {"a", at(3).toIso()}, {"b", at(1).toIso()}, {"c", at(3).toIso()}, {"d", at(1).toIso()}};
    EXPECT_EQ(service.getDeletedPaymentIds(), expected);
}

// Deletion records are kept for a fixed time, however many there are; an expired one still
// removes the old copy it names before it goes.
TEST_F(Merge, tombstonesAreKeptByAgeNotByCount) {
    const DateTime now = Clock::nowUtc();
    // 181 days old, one day past the retention that the clock step below shows to be 180 days.
    const DateTime expired = now.addSecs(-181LL * 24 * 3600);
    QMap<QString, QString> many;
    for (int i = 0; i < 1200; ++i)
        many.insert(QStringLiteral("gone%1").arg(i), now.addSecs(-i * 3600).toIso());
    service.saveDeletedPaymentIds(many);
    store().insertPaymentItem(itemAt(QStringLiteral("ancient"), 1, expired.addSecs(-60)));

    // The expired tombstone still deletes the older local plan. Neither it nor the unreadable one
    // is stored, so the saved map is unchanged.
    ASSERT_TRUE(service.smartMergeFromRemote(
        documentWith({}, {}, {{"ancient", expired.toIso()}, {"unreadable", QStringLiteral("?")}})));
    EXPECT_TRUE(itemIds().isEmpty());
    EXPECT_EQ(service.getDeletedPaymentIds(), many);

    service.recordDeletedPaymentId(QStringLiteral("new"));
    EXPECT_EQ(service.getDeletedPaymentIds().size(), 1201);
    // gone1199 is 1199 hours old. After this step it is 180 days and 1 s old and expires, while
    // gone1198 is one hour younger and stays. The count is unchanged, because "newer" replaces it.
    clock.advanceSecs(180LL * 24 * 3600 - 1199 * 3600 + 1); // the oldest one expires
    service.recordDeletedPaymentId(QStringLiteral("newer"));
    const QMap<QString, QString> kept = service.getDeletedPaymentIds();
    EXPECT_EQ(kept.size(), 1201);
    EXPECT_FALSE(kept.contains(QStringLiteral("gone1199")));
    EXPECT_TRUE(kept.contains(QStringLiteral("gone1198")));
}

// The other device wiped everything at W: what was not changed after W goes on both sides,
// what was changed or added after it stays.
TEST_F(Merge, aWipeMarkRemovesEveryPlanNotChangedSince) {
    store().insertPaymentItem(itemAt(QStringLiteral("stale"), 2, at(3)));
    store().insertPaymentItem(itemAt(QStringLiteral("atTheWipe"), 1, at(5)));
    store().insertPaymentItem(itemAt(QStringLiteral("changedSince"), 1, at(6)));
    PaymentItem usesOldCategory = itemAt(QStringLiteral("usesOld"), 1, at(7));
    usesOldCategory.categoryId = QStringLiteral("used");
    store().insertPaymentItem(usesOldCategory);
    store().insertCategory(makeCategory(QStringLiteral("unused"), QStringLiteral("Eski"), at(1)));
    store().insertCategory(
        makeCategory(QStringLiteral("used"), QStringLiteral("Kullanılan"), at(1)));
    store().insertCategory(makeCategory(QStringLiteral("newCat"), QStringLiteral("Yeni"), at(6)));

    // A wipe at day 5: plans last changed at or before it go, on both sides. stale (3), atTheWipe
    // (5) and remoteStale (4) go, while changedSince (6), usesOld (7) and remoteNew (6) stay.
    RowMap document = documentWith({itemAt(QStringLiteral("remoteStale"), 1, at(4)),
                                    itemAt(QStringLiteral("remoteNew"), 1, at(6))},
                                   {}, {{"older", at(1).toIso()}});
    document["wipedAt"] = row::toStd(at(5).toIso());
    const char* const itemJournal =
        "SELECT count(*) FROM sync_queue WHERE tableName <> 'categories'";
    const int journaled = count(itemJournal);
    ASSERT_TRUE(service.smartMergeFromRemote(document));

    EXPECT_EQ(itemIds(), (QStringList{"changedSince", "remoteNew", "usesOld"}));
    // Wiped categories go unless a surviving plan uses them or they changed after the mark.
    QStringList categories = categoryIds();
    EXPECT_FALSE(categories.contains(QStringLiteral("unused")));
    EXPECT_TRUE(categories.contains(QStringLiteral("used")));
    EXPECT_TRUE(categories.contains(QStringLiteral("newCat")));
    EXPECT_TRUE(categories.contains(QStringLiteral("cat_arac"))); // built-in ones stay
    // Recorded as deletions at the wipe time, so the upload carries them to the other devices.
    const QMap<QString, QString> expected{
        {"atTheWipe", at(5).toIso()}, {"older", at(1).toIso()}, {"stale", at(5).toIso()}};
    EXPECT_EQ(service.getDeletedPaymentIds(), expected);
    EXPECT_TRUE(logged(QStringLiteral("Smart merge applied a wipe: 2 plan")));
    // Remote writes: the plans leave no trace in the journal.
    EXPECT_EQ(count(itemJournal), journaled);
}

TEST_F(Merge, unreadableRemoteItemsAreSkipped) {
    RowMap document = documentWith({itemAt(QStringLiteral("good"), 1, at(1))});
    document["paymentItems"].push_back(5);
    // A non-object entry and an item with a wrongly typed field are each skipped with a parse
    // error while the rest merges. A non-object category entry is skipped too.
    document["paymentItems"].push_back({{"id", "bad"}, {"totalAmount", "çok"}});
    document["paymentItems"].push_back(itemAt(QStringLiteral("good2"), 1, at(1)).toDocumentMap());
    document["categories"].push_back("not an object");

    EXPECT_TRUE(service.smartMergeFromRemote(document));
    EXPECT_EQ(itemIds(), (QStringList{"good", "good2"}));
    EXPECT_TRUE(logged(QStringLiteral("PaymentItem parse error: ")));
    EXPECT_FALSE(logged(QStringLiteral("Smart merge error: ")));
}

TEST_F(Merge, categoriesNewestWinsAndLocalOnesStay) {
    store().insertCategory(makeCategory(QStringLiteral("mine"), QStringLiteral("Benim"), at(1)));
    store().insertCategory(makeCategory(QStringLiteral("old"), QStringLiteral("Eski"), at(1)));
    store().insertCategory(makeCategory(QStringLiteral("same"), QStringLiteral("Yerel"), at(3)));
    // old takes the newer remote name, same keeps the local name on a tie, mine stays and theirs
    // is added.
    const RowMap document = documentWith(
        {}, {makeCategory(QStringLiteral("old"), QStringLiteral("Yeni"), at(2)),
             makeCategory(QStringLiteral("same"), QStringLiteral("Uzak"), at(3)),
             makeCategory(QStringLiteral("theirs"), QStringLiteral("Onların"), at(1))});
    ASSERT_TRUE(service.smartMergeFromRemote(document));

    QMap<QString, QString> names;
    for (const Category& category : store().getCategories())
        names.insert(category.id, category.name);
    EXPECT_EQ(names.value(QStringLiteral("mine")), QStringLiteral("Benim"));
    EXPECT_EQ(names.value(QStringLiteral("old")), QStringLiteral("Yeni"));
    EXPECT_EQ(names.value(QStringLiteral("same")), QStringLiteral("Yerel"));
    EXPECT_EQ(names.value(QStringLiteral("theirs")), QStringLiteral("Onların"));
}

// A merge that fails part-way keeps none of its writes and stores no tombstones.
TEST_F(Merge, failuresRollBackEverything) {
    const PaymentItem local = itemAt(QStringLiteral("p"), 1, at(1));
    store().insertPaymentItem(local);
    service.saveDeletedPaymentIds({{"old", at(1).toIso()}});
    const QList<PaymentItem> before = store().getAllPaymentItems(true);
    // Aborts only the insert of the plan "boom", so the first case fails in the middle of its
    // writes.
    store().database().exec("CREATE TRIGGER refuse BEFORE INSERT ON payment_items "
                            "WHEN NEW.id = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END");

    PaymentItem newer = itemAt(QStringLiteral("p"), 2, at(9));
    newer.title = QStringLiteral("değişti");
    const Category category = makeCategory(QStringLiteral("x"), QStringLiteral("X"), at(1));
    const QMap<QString, QString> tombstones{{"t", at(1).toIso()}};

    // Each case fails in a different way: a store error part-way, an item list that is not a list,
    // a category object with missing fields, and a document that is not an object.
    std::vector<std::pair<const char*, RowMap>> cases;
    cases.emplace_back(
        "storeFailure",
        documentWith({newer, itemAt(QStringLiteral("boom"), 1, at(1))}, {category}, tombstones));
    RowMap notList = documentWith({newer}, {category}, tombstones);
    notList["paymentItems"] = "liste değil";
    cases.emplace_back("itemsNotList", notList);
    RowMap badCategory = documentWith({newer}, {category}, tombstones);
    badCategory["categories"].push_back({{"id", "c"}});
    cases.emplace_back("unreadableCategory", badCategory);
    cases.emplace_back("notAnObject", RowMap::array());

    for (const auto& [name, document] : cases) {
        SCOPED_TRACE(name);
        diagnostics.clear();
        EXPECT_FALSE(service.smartMergeFromRemote(document));
        EXPECT_TRUE(logged(QStringLiteral("Smart merge error: ")));
        // After each failure the plans, the category count, the stored tombstones and the eight
        // indexes are as before.
        EXPECT_EQ(store().getAllPaymentItems(true), before);
        EXPECT_EQ(categoryIds().size(), 4);
        EXPECT_EQ(service.getDeletedPaymentIds(), (QMap<QString, QString>{{"old", at(1).toIso()}}));
        EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                        "name LIKE 'idx_%'"),
                  8);
    }
}

} // namespace
