#include "ui/widgets/confirm_dialog.h"

#include "ui/widgets/action_confirm_dialog.h"

#include <QTimer>

#include <coroutine>
#include <memory>

namespace {

std::optional<bool> g_nextAnswer;

std::optional<bool> takeNextAnswer() {
    std::optional<bool> answer = g_nextAnswer;
    g_nextAnswer.reset();
    return answer;
}

ActionConfirmDialog* makeDialog(QWidget* parent, const ConfirmDialog::Texts& texts) {
    auto* dialog =
        new ActionConfirmDialog(texts.title, texts.message, texts.cancelText, texts.confirmText,
                                texts.destructive ? "danger" : "primary", parent);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    return dialog;
}

// Opens the dialog and waits for its answer. An answer resumes the waiting flow at once, inside
// the click, as a plain slot would run. A dialog that goes with its parent before an answer
// resumes it on the next turn of the event loop, when the parent is gone for good, with "no".
class DialogAnswer {
public:
    explicit DialogAnswer(ActionConfirmDialog* dialog)
        : m_state(std::make_shared<State>()) {
        m_state->dialog = dialog;
        m_state->relay.setSingleShot(true);
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) {
        State* state = m_state.get();
        state->waiter = waiter;
        QObject::connect(
            state->dialog, &QDialog::finished, state->dialog,
            [held = m_state](int result) { answer(*held, result == QDialog::Accepted); });
        QObject::connect(state->dialog, &QObject::destroyed, &state->relay, [state] {
            if (!state->answered)
                state->relay.start(0);
        });
        QObject::connect(&state->relay, &QTimer::timeout, &state->relay,
                         [state] { answer(*state, false); });
        state->dialog->open();
    }
    bool await_resume() const noexcept { return m_state->accepted; }

private:
    struct State {
        ActionConfirmDialog* dialog = nullptr;
        QTimer relay;
        std::coroutine_handle<> waiter;
        bool answered = false;
        bool accepted = false;
    };

    static void answer(State& state, bool accepted) {
        if (state.answered)
            return;
        state.answered = true;
        state.accepted = accepted;
        state.waiter.resume(); // may end the flow: nothing after this
    }

    std::shared_ptr<State> m_state;
};

} // namespace

namespace ConfirmDialog {

void setNextAnswer(std::optional<bool> answer) {
    g_nextAnswer = answer;
}

bool ask(QWidget* parent, const Texts& texts) {
    if (const std::optional<bool> answer = takeNextAnswer())
        return *answer;
    ActionConfirmDialog* dialog = makeDialog(parent, texts);
    dialog->setWindowModality(Qt::ApplicationModal);
    // exec() deletes the dialog (it deletes itself on close) and returns its result.
    return dialog->exec() == QDialog::Accepted;
}

QCoro::Task<bool> confirm(QWidget* parent, Texts texts, QString objectName) {
    if (const std::optional<bool> answer = takeNextAnswer())
        co_return *answer;
    ActionConfirmDialog* dialog = makeDialog(parent, texts);
    if (!objectName.isEmpty())
        dialog->setObjectName(objectName);
    DialogAnswer answer(dialog);
    co_return co_await answer;
}

} // namespace ConfirmDialog
