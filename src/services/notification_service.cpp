/*
 * Wraps a platform Notifier behind one serial queue, so that show, schedule, cancel and disclosure
 * changes take effect in the order they were called. Each public coroutine first takes a turn from
 * m_queue, then ensureInitialized initialises the notifier on first use and tries again on later
 * calls after a failure. Immediate shows and the rounds the notifier reports as due both pass
 * through present, which applies the disclosure state: withheld rounds wait in m_withheld, locked
 * rounds collapse into one count notification, and full rounds may be folded by the round folder
 * before each entry is shown. Scheduling hands a moment to the notifier and pulls moments that
 * passed earlier today forward.
 */
#include "services/notification_service.h"

#include "core/config/app_config.h"
#include "core/config/setting_keys.h"
#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/settings_store.h"

#include <qcoro/qcorosignal.h>

#include <utility>

namespace {

// Times of day go to DateTime::local as microseconds since midnight, so 09:30 is (9 * 60 + 30) *
// this = 34,200,000,000.
constexpr qint64 kMicrosPerMinute = 60'000'000LL;

// The same title and body serve every voice alert; the payload carries the instalment id instead.
const QString kVoiceTitle = QStringLiteral("🔊 Sesli Ödeme Hatırlatması!");
const QString kVoiceBody = QStringLiteral("Belirlediğiniz özel taksit hatırlatma zamanı geldi.");

} // namespace

// The sound case falls out of the switch to the final return, so any value outside the enum also
// yields "sound".
QString notificationAlertModeName(NotificationAlertMode mode) {
    switch (mode) {
    case NotificationAlertMode::silent:
        return QStringLiteral("silent");
    case NotificationAlertMode::vibrate:
        return QStringLiteral("vibrate");
    case NotificationAlertMode::sound:
        break;
    }
    return QStringLiteral("sound");
}

// The match is exact and case-sensitive, so an empty or unknown stored value, such as "Silent",
// falls back to sound.
NotificationAlertMode notificationAlertModeFromName(const QString& name) {
    if (name == u"silent")
        return NotificationAlertMode::silent;
    if (name == u"vibrate")
        return NotificationAlertMode::vibrate;
    return NotificationAlertMode::sound;
}

NotificationService::NotificationService(Notifier& notifier, SettingsStore& settings,
                                         QObject* parent)
    : QObject(parent)
    , m_notifier(notifier)
    , m_settings(settings) {
    // Any event kind other than activated is reported as notificationClosed.
    m_notifier.setEventHandler([this](const NotifierEvent& event) {
        if (event.kind == NotifierEvent::Kind::activated)
            Q_EMIT notificationActivated(event.number, event.actionKey, event.payload);
        else
            Q_EMIT notificationClosed(event.number);
    });
    // Rounds that come due are routed through deliverRound, which queues them behind pending
    // operations; the count it returns is the number of notifications shown.
    m_notifier.setRoundHandler(
        [this](QList<ScheduledNotification> round) { return deliverRound(std::move(round)); });
}

// Clearing both handlers keeps the lambdas, which capture this, from being called after
// destruction.
NotificationService::~NotificationService() {
    // The notifier may outlive us (the platform's objects go last).
    m_notifier.setEventHandler(nullptr);
    m_notifier.setRoundHandler(nullptr);
}

// The turn is held across ensureInitialized, so a call that arrives during initialisation waits
// and then finds m_initialized already set. initializeFinished is emitted on every call, success
// or not, and initializeWithin relies on that.
QCoro::Task<bool> NotificationService::initialize() {
    const auto turn = co_await m_queue.acquire();
    co_await ensureInitialized();
    Q_EMIT initializeFinished(m_initialized);
    co_return m_initialized;
}

QCoro::Task<NotificationService::StartOutcome>
NotificationService::initializeWithin(std::chrono::milliseconds timeout) {
    // The task can complete before returning when the queue is free and the notifier is already
    // initialised; the signal has then already fired, so the wait is skipped.
    QCoro::Task<bool> running = initialize();
    if (!running.isReady()) {
        // The task goes on by itself if this wait gives up first.
        const std::optional<bool> finished =
            co_await qCoro(this, &NotificationService::initializeFinished, timeout);
        // An empty optional means the timeout passed before initializeFinished; the outcome is
        // read from m_initialized, not from the signal's argument.
        if (!finished)
            co_return StartOutcome::timedOut;
    }
    co_return m_initialized ? StartOutcome::initialized : StartOutcome::unavailable;
}

QCoro::Task<> NotificationService::ensureInitialized() {
    // After a failure m_initialized stays false, so the next queued operation tries again.
    if (m_initialized)
        co_return;
    // Refreshes m_alertMode from the settings before the first content is built, so silent()
    // reflects the stored mode.
    getAlertMode();
    // Arguments are named locals, not braced temporaries: GCC 12 destroys temporaries of a
    // co_await expression twice.
    NotifierIdentity identity{kAppName, AppConfig::notificationAppId(), kIconName};
    const NotifierResult result = co_await m_notifier.initialize(std::move(identity));
    // A failure stays silent here: the operation that needed the facility reports its own.
    // Desktop notification servers ask the user for no permission, so none is requested.
    m_initialized = result.ok();
    m_lastInitializeError = result.error;
}

// Only initialises, and answers true even when initialisation failed.
QCoro::Task<bool> NotificationService::requestPermissions() {
    const auto turn = co_await m_queue.acquire();
    co_await ensureInitialized();
    co_return true;
}

// Reads the setting anew on each call and caches it in m_alertMode, which silent() uses.
NotificationAlertMode NotificationService::getAlertMode() {
    m_alertMode =
        notificationAlertModeFromName(m_settings.value(SettingKeys::notificationAlertMode));
    return m_alertMode;
}

// Sets the cache and the stored name together; silent() is true for silent and vibrate alike.
void NotificationService::setAlertMode(NotificationAlertMode mode) {
    m_alertMode = mode;
    m_settings.set(SettingKeys::notificationAlertMode, notificationAlertModeName(mode));
}

QCoro::Task<> NotificationService::showNotification(int number, QString title, QString body,
                                                    QList<NotificationAction> actions,
                                                    QString payload) {
    const auto turn = co_await m_queue.acquire();
    co_await ensureInitialized();
    // The silent flag follows the alert mode at the time of the call, and actions are dropped when
    // this process does not offer them.
    NotificationContent content{std::move(title), std::move(body), std::move(payload), silent(),
                                offered(std::move(actions))};
    // Named, not a temporary: GCC 12 cannot build a list inside a co_await.
    QList<ScheduledNotification> now{{number, std::move(content), Clock::now()}};
    // fold is false, so the round folder never merges a direct show into a summary; disclosure
    // still applies.
    co_await present(std::move(now), false);
}

QCoro::Task<> NotificationService::scheduleNotification(int number, QString title, QString body,
                                                        DateTime moment, QString payload,
                                                        QList<NotificationAction> actions) {
    const auto turn = co_await m_queue.acquire();
    co_await ensureInitialized();
    DateTime at = moment.toLocal();
    // A local midnight is taken as a date without a time and moved to 09:30 on the same day.
    if (at.hour() == 0 && at.minute() == 0)
        at = DateTime::local(at.date(), (9 * 60 + 30) * kMicrosPerMinute);
    const DateTime now = Clock::now();
    // A past moment from an earlier day is dropped without a word; one from earlier today moves to
    // the shared catch-up moment, e.g. at 14:00 a 09:30 reminder is scheduled for 14:00:10.
    if (at < now) {
        if (at.date() != now.date())
            co_return;
        at = catchUpMoment(now);
    }
    // handOver does not await, so the hand-over finishes within this turn.
    handOver(number,
             {std::move(title), std::move(body), std::move(payload), silent(),
              offered(std::move(actions))},
             at, QStringLiteral("Schedule notification error"));
}

QCoro::Task<> NotificationService::scheduleVoiceAlertNotification(
    int number, QString installmentId, DateTime moment, QList<NotificationAction> actions) {
    const auto turn = co_await m_queue.acquire();
    co_await ensureInitialized();
    DateTime at = moment.toLocal();
    const DateTime now = Clock::now();
    // Unlike regular reminders, midnight is kept as given, and a past moment from today fires five
    // seconds from now, each on its own moment rather than the shared catch-up one.
    if (at < now) {
        if (at.date() != now.date())
            co_return;
        at = now.addSecs(5);
    }
    handOver(
        number,
        {kVoiceTitle, kVoiceBody, std::move(installmentId), silent(), offered(std::move(actions))},
        at, QStringLiteral("Schedule voice alert error"));
}

// Tries the notifier once more on failure and then only logs; the caller never sees the error.
void NotificationService::handOver(int number, const NotificationContent& content,
                                   const DateTime& at, const QString& errorContext) {
    NotifierResult result = m_notifier.schedule(number, content, at);
    if (!result.ok())
        result = m_notifier.schedule(number, content, at);
    if (!result.ok())
        logDiagnostic(errorContext, result.error);
}

DateTime NotificationService::catchUpMoment(const DateTime& now) {
    // One moment for all of them, so that they come as one round and fold into one summary.
    if (!m_catchUpAt || *m_catchUpAt <= now)
        m_catchUpAt = now.addSecs(kCatchUpDelaySecs);
    return *m_catchUpAt;
}

QCoro::Task<int> NotificationService::deliverRound(QList<ScheduledNotification> round) {
    // In turn: a summary shown by an earlier call must be on screen before a round's summary
    // replaces it.
    const auto turn = co_await m_queue.acquire();
    co_return co_await present(std::move(round), true);
}

// Takes no turn itself; each of its callers already holds one.
QCoro::Task<int> NotificationService::present(QList<ScheduledNotification> round, bool fold) {
    switch (m_disclosure) {
    case NotificationDisclosure::withheld:
        // Withheld rounds wait unfolded and count as none shown; releaseWithheld later presents
        // them together with fold set.
        m_withheld.append(std::move(round));
        co_return 0;
    case NotificationDisclosure::countOnly: {
        // An empty round leaves the count unchanged and shows nothing.
        if (round.isEmpty())
            co_return 0;
        // Nobody may act on a reminder the lock hides: no buttons, no plan to open.
        m_countWhileLocked += int(round.size());
        NotificationContent count{
            QStringLiteral("%1 ödeme hatırlatması").arg(m_countWhileLocked), {}, {}, silent()};
        const NotifierResult result = co_await m_notifier.show(kLockedNumber, std::move(count));
        if (!result.ok())
            logDiagnostic(QStringLiteral("Show notification error"), result.error);
        // One count notification is reported, whatever the round's size.
        co_return result.ok() ? 1 : 0;
    }
    case NotificationDisclosure::full:
        break;
    }
    // Folding applies only to due rounds and released withheld ones, and only when a folder is
    // set.
    if (fold && m_roundFolder)
        round = m_roundFolder(std::move(round));
    int shown = 0;
    for (ScheduledNotification& entry : round) {
        // Actions are filtered again at show time, because offering may have been switched off
        // since scheduling.
        entry.content.actions = offered(std::move(entry.content.actions));
        const NotifierResult result = co_await m_notifier.show(entry.number, entry.content);
        if (result.ok())
            ++shown;
        else
            logDiagnostic(QStringLiteral("Show notification error"), result.error);
    }
    // The number of entries the notifier accepted; a failure is logged and the loop goes on.
    co_return shown;
}

// Takes no turn and does not initialise, so it does not wait behind queued operations.
QCoro::Task<> NotificationService::withdrawActions() {
    co_await m_notifier.withdrawActions();
}

void NotificationService::setDisclosure(NotificationDisclosure disclosure) {
    // The new state applies at once, so present calls already queued see it when they run; the
    // follow-up tasks line up behind them.
    const NotificationDisclosure before = std::exchange(m_disclosure, disclosure);
    if (before == disclosure)
        return;
    // Only leaving a state starts work: leaving withheld releases the buffer, and leaving
    // countOnly closes the count, e.g. withheld to countOnly releases the buffer into the count.
    if (before == NotificationDisclosure::withheld)
        releaseWithheld();
    else if (before == NotificationDisclosure::countOnly)
        closeCount();
}

QCoro::Task<> NotificationService::releaseWithheld() {
    const auto turn = co_await m_queue.acquire();
    co_await ensureInitialized();
    // Checked again with the turn held: if disclosure went back to withheld in the meantime the
    // buffer stays; otherwise it is emptied and presented under the current state, which may be
    // countOnly.
    if (m_disclosure != NotificationDisclosure::withheld)
        co_await present(std::exchange(m_withheld, {}), true);
}

QCoro::Task<> NotificationService::closeCount() {
    const auto turn = co_await m_queue.acquire();
    // Skipped when the program was locked again before this turn came, or when no count was shown.
    if (m_disclosure == NotificationDisclosure::countOnly || m_countWhileLocked == 0)
        co_return;
    // Reset before awaiting, so a later lock starts counting from zero.
    m_countWhileLocked = 0;
    co_await ensureInitialized();
    const NotifierResult result = co_await m_notifier.cancel(kLockedNumber);
    if (!result.ok())
        logDiagnostic(QStringLiteral("Cancel notification error"), result.error);
}

QCoro::Task<> NotificationService::cancelNotification(int number) {
    const auto turn = co_await m_queue.acquire();
    // Held entries with this number are dropped first, so a later release does not show a
    // cancelled notification; the notifier is asked to cancel in any case.
    m_withheld.removeIf(
        [number](const ScheduledNotification& held) { return held.number == number; });
    co_await ensureInitialized();
    const NotifierResult result = co_await m_notifier.cancel(number);
    if (!result.ok())
        logDiagnostic(QStringLiteral("Cancel notification error"), result.error);
}
