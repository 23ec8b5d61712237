#include "platform/windows/tray_notifier.h"

#include "core/utils/diagnostic_log.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <windows.h>

namespace {

// The message's time on screen; Windows itself decides, this is the most it is asked for.
constexpr int kMessageMs = 10000;
// The icon resource of kavrel.exe (packaging/windows/kavrel.rc.in).
constexpr int kIconResource = 101;

QIcon programIcon() {
    HICON handle = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
    if (!handle)
        return QApplication::windowIcon();
    return QIcon(QPixmap::fromImage(QImage::fromHICON(handle)));
}

} // namespace

TrayNotifier::TrayNotifier(QObject* parent)
    : QObject(parent)
    , m_timetable([this](QList<NotificationTimetable::Entry> round) {
        // A burst goes to the round handler (three reminders and a summary).
        if (roundHandler()) {
            roundHandler()(std::move(round));
            return;
        }
        for (const NotificationTimetable::Entry& entry : round)
            show(entry.number, entry.content);
    }) {}

TrayNotifier::~TrayNotifier() = default;

QCoro::Task<NotifierResult> TrayNotifier::initialize(NotifierIdentity identity) {
    m_identity = std::move(identity);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_unavailableReason = QStringLiteral("the notification area needs the program's window");
    else if (!QSystemTrayIcon::isSystemTrayAvailable())
        m_unavailableReason = QStringLiteral("no notification area on this desktop");
    else
        m_unavailableReason.clear();
    if (!m_unavailableReason.isEmpty())
        co_return NotifierResult::failure(m_unavailableReason);
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(programIcon(), this);
        // The area reports a click on its last message only, and offers no buttons.
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, [this] {
            report({NotifierEvent::Kind::activated, m_lastShown, NotificationAction::kDefault,
                    m_lastPayload});
        });
    }
    m_icon->setToolTip(m_identity.appName);
    m_icon->show();
    co_return NotifierResult::success();
}

QCoro::Task<NotifierResult> TrayNotifier::show(int number, NotificationContent content) {
    if (!m_icon)
        co_return NotifierResult::failure(QStringLiteral("notification area not initialised"));
    // The notification area has no quiet message: Windows decides about the sound.
    m_icon->showMessage(content.title, content.body, QSystemTrayIcon::Information, kMessageMs);
    m_lastShown = number;
    m_lastPayload = content.payload;
    co_return NotifierResult::success();
}

NotifierResult TrayNotifier::schedule(int number, NotificationContent content, DateTime at) {
    if (!m_icon)
        return NotifierResult::failure(QStringLiteral("notification area not available: ") +
                                       (m_unavailableReason.isEmpty()
                                            ? QStringLiteral("not initialised")
                                            : m_unavailableReason));
    m_timetable.add(number, std::move(content), at);
    return NotifierResult::success();
}

QCoro::Task<NotifierResult> TrayNotifier::cancel(int number) {
    m_timetable.remove(number);
    // A message on screen cannot be taken back; a click on it no longer names the plan.
    if (number == m_lastShown)
        m_lastPayload.clear();
    co_return NotifierResult::success();
}

QCoro::Task<int> TrayNotifier::deliverScheduledUntil(DateTime limit) {
    int delivered = 0;
    QList<NotificationTimetable::Entry> due = m_timetable.takeUntil(limit);
    if (roundHandler() && !due.isEmpty()) {
        delivered = co_await roundHandler()(std::move(due));
    } else {
        for (const NotificationTimetable::Entry& entry : due) {
            const NotifierResult result = co_await show(entry.number, entry.content);
            if (result.ok())
                ++delivered;
            else
                logDiagnostic(QStringLiteral("Show notification error"), result.error);
        }
    }
    if (delivered > 0) {
        QTimer linger;
        linger.setSingleShot(true);
        linger.start(kMessageMs);
        co_await linger;
    }
    co_return delivered;
}
