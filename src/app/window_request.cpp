/*
 * Turns a start's command line into a WindowRequest and converts it to and from the single line a
 * second start hands to the running window. fromArguments reads the value after the open-plan
 * option, encode writes "activate" or the "open-plan " prefix plus the id, and decode accepts only
 * those two forms. Both directions pass the id through the same single-word check.
 */
#include "app/window_request.h"

#include <algorithm>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
// The trailing space belongs to the prefix, so a bare "open-plan" or "open-planX" fails startsWith
// in decode.
const QByteArray kOpenPlan = QByteArrayLiteral("open-plan ");

// Plan ids are single words; anything else did not come from a notification or a menu.
bool isPlanId(const QString& id) {
    // For example "a b" fails on its space, and a 201-character id fails on the length limit.
    return !id.isEmpty() && id.size() <= WindowRequest::kMaxIdLength &&
           std::none_of(id.cbegin(), id.cend(), [](QChar c) {
               return c.isSpace() || c.category() == QChar::Other_Control;
           });
}

} // namespace

WindowRequest WindowRequest::fromArguments(const QStringList& arguments) {
    // indexOf finds only the first occurrence; an option given last, with no value after it,
    // yields the empty request that only brings the window to the front.
    const qsizetype at = arguments.indexOf(kOpenPlanOption);
    if (at < 0 || at + 1 >= arguments.size() || !isPlanId(arguments.at(at + 1)))
        return {};
    return {arguments.at(at + 1)};
}

QByteArray WindowRequest::encode() const {
    return planId.isEmpty() ? kActivate : kOpenPlan + planId.toUtf8();
}

std::optional<WindowRequest> WindowRequest::decode(const QByteArray& line) {
    if (line == kActivate)
        return WindowRequest{};
    if (!line.startsWith(kOpenPlan))
        return std::nullopt;
    // For the line "open-plan " the id is empty and isPlanId rejects it.
    const QString id = QString::fromUtf8(line.mid(kOpenPlan.size()));
    if (!isPlanId(id))
        return std::nullopt;
    return WindowRequest{id};
}
