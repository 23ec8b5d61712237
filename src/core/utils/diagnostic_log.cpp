/*
 * Sends "context: error" lines to a replaceable sink, or to the lcDiagnostic category at info
 * level while no sink is set.
 */
#include "core/utils/diagnostic_log.h"

Q_LOGGING_CATEGORY(lcDiagnostic, "kavrel.diagnostic")

namespace {
DiagnosticSink& sink() {
    static DiagnosticSink instance;
    return instance;
}
} // namespace

void logDiagnostic(const QString& context, const QString& error) {
    const QString line = context + QStringLiteral(": ") + error;
    if (sink())
        sink()(line);
    else
        qCInfo(lcDiagnostic).noquote() << line;
}

void setDiagnosticSink(DiagnosticSink newSink) {
    sink() = std::move(newSink);
}
