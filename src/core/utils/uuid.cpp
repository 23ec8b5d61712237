/*
 * Makes identifiers through QUuid: random ones, and name-based ones under one fixed namespace, so
 * that a name-based id depends only on its input.
 */
#include "core/utils/uuid.h"

#include <QUuid>

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString nameBasedUuid(const QString& name) {
    // The program's own namespace for name-based ids.
    static const QUuid kNamespace(QStringLiteral("6f3b0d2e-5c1a-4e8b-9a57-3d2f1c0b8e41"));
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}
