#pragma once

#include <QString>

class QDialog;
class QWidget;

// "Gizlilik Politikası": the privacy statement in a scrolling text, ending with the maker's web
// site. Opened window-modal; deletes itself when closed.
namespace PrivacyStatementDialog {

QDialog* open(QWidget* parent, const QString& websiteUrl);

} // namespace PrivacyStatementDialog
