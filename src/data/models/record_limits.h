#pragma once

#include <QtGlobal>

#include <cstddef>

// The one set of limits on what the program holds. Everything that enters (the form,
// kavrelctl, sync, merge, restore, renewal) is held to them, so whatever is stored can be
// backed up and every backup the program writes restores.
namespace record_limits {

// One plan: a hundred years of monthly payments, and its reminder days.
inline constexpr int kMaxInstallments = 1200;
inline constexpr int kMaxReminderThresholds = 16;
// One text (a title, a note, an id), in UTF-8 bytes.
inline constexpr std::size_t kMaxTextBytes = 1024 * 1024;
inline constexpr int kMaxItems = 100'000;
inline constexpr int kMaxCategories = 10'000;
// Instalments and reminders together: what one renewal pass may write (a document whose
// renewal would need more is refused), and what the whole data set may hold — about twice
// the records of twenty thousand yearly plans with four reminder days each.
inline constexpr qsizetype kMaxRecordsPerPass = 200'000;
inline constexpr qsizetype kMaxStoredRecords = 2'500'000;
// A backup document: the records above written out, with room to spare.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t(2000) * 1024 * 1024;

} // namespace record_limits
