#include "app/first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget& window, std::function<void()> work, std::chrono::milliseconds latest)
        : QObject(&window)
        , m_window(&window)
        , m_work(std::move(work)) {
        // Any widget of the window may be the first to paint (opaque children leave the
        // window itself nothing to paint), so the watch is application-wide until then.
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(latest, this, [this] { fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_painted || !watched->isWidgetType())
            return false;
        // The paint event comes before the frame is flushed to the screen: wait one turn.
        if (static_cast<QWidget*>(watched)->window() == m_window) {
            m_painted = true;
            QTimer::singleShot(0, this, [this] { fire(); });
        }
        return false;
    }

private:
    void fire() {
        if (m_fired)
            return;
        m_fired = true;
        QCoreApplication::instance()->removeEventFilter(this);
        std::function<void()> work = std::move(m_work);
        deleteLater();
        work();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
    bool m_painted = false;
    bool m_fired = false;
};

} // namespace

void runAfterFirstFrame(QWidget& window, std::function<void()> work,
                        std::chrono::milliseconds latest) {
    new FirstFrameWatcher(window, std::move(work), latest);
}
