#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcDiagnostic)

// Writes "<context>: <error>" to the debug output. Context is the fixed text without the colon.
void logDiagnostic(const QString& context, const QString& error);

// Tests capture diagnostic lines through this hook; null restores the default output.
using DiagnosticSink = std::function<void(const QString& line)>;
void setDiagnosticSink(DiagnosticSink sink);
