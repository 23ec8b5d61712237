#pragma once

#include <QString>

// The Turkish text of a message the cloud server (PocketBase) is known to send, so the user
// reads "E-posta veya şifre hatalı." instead of "Failed to authenticate.". A message not in
// the list comes back as it is: it is still the best the user can be told.
QString turkishCloudMessage(const QString& serverMessage);
