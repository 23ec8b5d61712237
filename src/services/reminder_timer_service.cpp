/*
 * Keeps the stored timer choice and the session's two timer ways in agreement. setEnabled writes
 * the choice, then enables the preferred way if it is available, else the fallback, or disables
 * every enabled way. setUpOnFirstStart reuses setEnabled once per user, and activeMechanism asks
 * both ways in the same order.
 */
#include "services/reminder_timer_service.h"

#include "core/config/setting_keys.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "core/utils/settings_store.h"
#include "platform/reminder_timer.h"

namespace {

const QString kErrorContext = QStringLiteral("Reminder timer error");

} // namespace

ReminderTimerService::ReminderTimerService(SettingsStore& settings, ReminderTimer* preferred,
                                           ReminderTimer* fallback, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_preferred(preferred)
    , m_fallback(fallback) {}

bool ReminderTimerService::isEnabled() const {
    return m_settings.value(SettingKeys::reminderTimerEnabled);
}

QCoro::Task<std::optional<QString>> ReminderTimerService::setEnabled(bool enabled) {
    // The choice is stored before any session call, so the switch keeps the user's position even
    // when enabling fails below.
    m_settings.set(SettingKeys::reminderTimerEnabled, enabled);
    std::optional<QString> failure;
    try {
        if (enabled) {
            ReminderTimer* way = nullptr;
            if (m_preferred && co_await m_preferred->isAvailable())
                way = m_preferred;
            else if (m_fallback && co_await m_fallback->isAvailable())
                way = m_fallback;
            // Thrown inside the try, so that like a session failure it ends as the returned text
            // and a diagnostic line instead of escaping the task.
            if (!way)
                throw KavrelError(QStringLiteral(
                    "Bu oturumda program kapalıyken hatırlatma kurulamıyor; hatırlatmalar "
                    "program açıkken gösterilir."));
            co_await way->setEnabled(true);
            // One pass a day is enough: the autostart entry goes once the timer runs.
            if (way == m_preferred && m_fallback && co_await m_fallback->isEnabled())
                co_await m_fallback->setEnabled(false);
        } else {
            ReminderTimer* const ways[] = {m_preferred, m_fallback};
            for (ReminderTimer* way : ways) {
                if (way && co_await way->isEnabled())
                    co_await way->setEnabled(false);
            }
        }
    } catch (const std::exception& error) {
        failure = errorText(error);
        logDiagnostic(kErrorContext, *failure);
    }
    Q_EMIT changed();
    co_return failure;
}

QCoro::Task<> ReminderTimerService::setUpOnFirstStart() {
    if (m_settings.value(SettingKeys::reminderTimerSetUp))
        co_return;
    if (!isEnabled()) {
        // A user who turned the pass off is marked as set up without any session call.
        m_settings.set(SettingKeys::reminderTimerSetUp, true);
        co_return;
    }
    const std::optional<QString> failure = co_await setEnabled(true);
    // Marked only on success, so after a failure the flag stays unset and the next start tries
    // again.
    if (!failure)
        m_settings.set(SettingKeys::reminderTimerSetUp, true);
}

QCoro::Task<ReminderTimerService::Mechanism> ReminderTimerService::activeMechanism() {
    // The preferred way is asked first, so when both ways are enabled the systemd timer is
    // reported.
    if (m_preferred && co_await m_preferred->isEnabled())
        co_return Mechanism::systemdTimer;
    if (m_fallback && co_await m_fallback->isEnabled())
        co_return Mechanism::autostart;
    co_return Mechanism::none;
}
