#include "services/serial_queue.h"

#include <QMetaObject>

void SerialQueue::release() {
    m_busy = false;
    if (m_waiting.empty() || !m_context)
        return;
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    // Hold the turn for the waiter already, so nobody slips in before it runs.
    m_busy = true;
    QMetaObject::invokeMethod(
        m_context, [next] { next.resume(); }, Qt::QueuedConnection);
}
