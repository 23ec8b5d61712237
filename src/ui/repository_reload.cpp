/*
 * Calls initialize on the repository and catches any std::exception, writing it to the diagnostic
 * log instead of letting it escape.
 */
#include "ui/repository_reload.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "data/repositories/payment_repository.h"

void reloadLogged(PaymentRepository& repository) {
    try {
        repository.initialize();
    } catch (const std::exception& error) {
        logDiagnostic(QStringLiteral("PaymentRepository init error"), errorText(error));
    }
}
