// Renders the calendar and the analytics with the six sample plans in light and dark, wide and
// narrow. Pictures go to KAVREL_SCREENSHOT_DIR when it is set; the layout checks hold either way.

#include "core/theme/theme_provider.h"
#include "core/utils/settings_store.h"
#include "services/default_data_service.h"
#include "support/waits.h"
#include "ui/analytics/analytics_screen.h"
#include "ui/calendar/calendar_timeline_screen.h"
#include "ui/style/theme_applier.h"
#include "ui/ui_fixture.h"

#include <QAbstractAnimation>
#include <QDir>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// No chart animation runs: they live on the charts' scene items, not under the screen.
bool chartsStill(const QWidget& screen) {
    for (const QGraphicsView* view : screen.findChildren<QGraphicsView*>()) {
        if (!view->scene())
            continue;
        for (QGraphicsItem* item : view->scene()->items()) {
            const QGraphicsObject* object = item->toGraphicsObject();
            if (!object)
                continue;
            for (const QAbstractAnimation* animation :
                 object->findChildren<QAbstractAnimation*>()) {
                if (animation->state() == QAbstractAnimation::Running)
                    return false;
            }
        }
    }
    return true;
}

class CalendarAnalyticsRenderTest : public UiFixture {
protected:
    CalendarAnalyticsRenderTest() {
        DefaultDataService(db, settings).seedDefaultDataIfEmpty();
        repository.reloadAfterSync();
    }
    ~CalendarAnalyticsRenderTest() override { qApp->setStyleSheet(QString()); }

    void render(QWidget* screen, const QString& name, QSize size) {
        // Through a width just under the wide layout, as a user shrinking the window does.
        screen->resize(700, size.height());
        QCoreApplication::processEvents();
        screen->resize(size);
        screen->show();
        QCoreApplication::processEvents();

        // Nothing needs sideways scrolling and no word-wrapped text is cut.
        for (QScrollArea* area : screen->findChildren<QScrollArea*>()) {
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << name.toStdString();
        }
        for (QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty() &&
                label->textFormat() != Qt::RichText) {
                EXPECT_GE(label->width(), label->minimumSizeHint().width())
                    << name.toStdString() << " " << label->text().toStdString();
            }
        }
        const QString dir = qEnvironmentVariable("KAVREL_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // Only the picture needs the charts' animations over; no check above does.
            ASSERT_TRUE(waits::until([&] { return chartsStill(*screen); }));
            QDir().mkpath(dir);
            EXPECT_TRUE(
                screen->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
    }

    MemorySettingsStore settings;
    ThemeProvider theme{settings};
    ThemeApplier applier{theme};
};

TEST_F(CalendarAnalyticsRenderTest, BothScreensInBothThemesAndWidths) {
    ASSERT_EQ(repository.items().size(), 6);
    for (AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        theme.setThemeMode(mode);
        applier.apply();
        const QString suffix =
            mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light");
        CalendarTimelineScreen calendar(repository, theme);
        render(&calendar, QStringLiteral("calendar") + suffix + QStringLiteral("_wide"),
               {1200, 760});
        EXPECT_TRUE(calendar.isWideLayout());
        render(&calendar, QStringLiteral("calendar") + suffix + QStringLiteral("_narrow"),
               {380, 860});
        EXPECT_FALSE(calendar.isWideLayout());
        EXPECT_EQ(calendar.width(), 380);

        AnalyticsScreen analytics(repository, theme, settings);
        render(&analytics, QStringLiteral("analytics") + suffix + QStringLiteral("_wide"),
               {1200, 1900});
        render(&analytics, QStringLiteral("analytics") + suffix + QStringLiteral("_narrow"),
               {380, 2300});
    }
}

} // namespace
