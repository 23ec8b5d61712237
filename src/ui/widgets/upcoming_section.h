#pragma once

#include "data/repositories/payment_totals.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ThemeProvider;
class BottomSheet;
class QLabel;
class QScrollArea;
class UpcomingTile;

// The strip of upcoming instalments above the dashboard list: the open instalments grouped by
// payment title, soonest first, as small tiles in one or two rows (at most 24 groups). A group of
// several instalments opens a sheet that lists them.
class UpcomingSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxTiles = 24;
    static constexpr int kTileWidth = 150;
    static constexpr int kTileHeight = 44;
    static constexpr int kColumnGap = 5;
    static constexpr int kRowGap = 4;

    // The entries of one title: positions in the list given to setCards, soonest first.
    struct Group {
        QString key; // title trimmed, lower case
        QList<qsizetype> entries;
    };
    // Entries grouped by trimmed lower-cased title, in order of first occurrence.
    static QList<Group> groupEntries(const QList<UpcomingEntry>& cards);
    // "3g geçti", "Bugün!", "12g".
    static QString tileDayText(int days);
    // "3 gün gecikti", "Bugün!", "12 gün kaldı".
    static QString sheetDayText(int days);

    explicit UpcomingSection(ThemeProvider& theme, QWidget* parent = nullptr);

    // `cards` ordered by days remaining (the repository's upcoming list).
    void setCards(const QList<UpcomingEntry>& cards);
    // The strip's share of the list (the first kMaxTiles groups) with the whole list's counts.
    void setStrip(UpcomingStrip strip);

    const QList<Group>& groups() const { return m_groups; }
    QList<UpcomingEntry> entriesOf(const Group& group) const;
    int tileCount() const;
    int rowCount() const { return m_rows; }
    // The tile at a position of the strip (column by column), or null.
    QWidget* tile(int index) const;
    QLabel* countLabel() const { return m_count; }
    // The tile's position in the strip: row and column.
    QPoint tileCell(int index) const;
    // The size of every tile at the current font scale.
    QSize tileSize() const;

    BottomSheet* showGroupInstallmentsSheet(const QString& title,
                                            const QList<UpcomingEntry>& entries);

Q_SIGNALS:
    // A tile of a one-instalment group, or "Detay" in the group sheet.
    void itemTapped(const QString& itemId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onTileClicked(int index);
    void applyTheme();
    void updateStripHeight();
    void showCards();

    ThemeProvider& m_theme;
    QList<UpcomingEntry> m_cards;
    QList<Group> m_groups;
    // The whole list's entries and groups (the cards may hold only the shown groups').
    qsizetype m_entryCount = 0;
    qsizetype m_groupCount = 0;
    int m_rows = 1;
    QLabel* m_bell = nullptr;
    QLabel* m_count = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
    QList<UpcomingTile*> m_tiles;
};
