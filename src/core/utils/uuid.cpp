#include "core/utils/uuid.h"

#include <QUuid>

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
