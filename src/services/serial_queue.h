#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <deque>
#include <utility>

// Lets coroutines take turns, first come first served: `auto turn = co_await queue.acquire();`
// holds the turn until `turn` goes out of scope. Waiters are resumed from the event loop, so a
// long line never nests resumptions on the stack.
class SerialQueue {
public:
    class Turn {
    public:
        explicit Turn(SerialQueue* queue)
            : m_queue(queue) {}
        Turn(Turn&& other) noexcept
            : m_queue(std::exchange(other.m_queue, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (m_queue)
                m_queue->release();
        }

    private:
        SerialQueue* m_queue;
    };

    class Awaiter {
    public:
        explicit Awaiter(SerialQueue& queue)
            : m_queue(queue) {}
        bool await_ready() const noexcept { return !m_queue.m_busy && m_queue.m_waiting.empty(); }
        void await_suspend(std::coroutine_handle<> waiter) { m_queue.m_waiting.push_back(waiter); }
        Turn await_resume() {
            m_queue.m_busy = true;
            return Turn(&m_queue);
        }

    private:
        SerialQueue& m_queue;
    };

    // Resumptions are posted to `context`'s thread and dropped when it is gone.
    explicit SerialQueue(QObject* context)
        : m_context(context) {}

    Awaiter acquire() { return Awaiter(*this); }
    bool isBusy() const { return m_busy; }
    std::size_t waiting() const { return m_waiting.size(); }

private:
    void release();

    QPointer<QObject> m_context;
    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiting;
};
