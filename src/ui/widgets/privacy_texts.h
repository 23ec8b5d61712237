#pragma once

#include <QStringList>

// The paragraphs of the privacy statement ("Gizlilik Politikası"), without the closing line
// with the maker's web site. They claim only what holds: the records sit in a plain SQLite
// file on the device and, when sync is on, in the user's own cloud account; the PIN locks the
// window, it does not encrypt the file.
namespace PrivacyTexts {

QString heading();
QString subheading();
QStringList paragraphs();

} // namespace PrivacyTexts
