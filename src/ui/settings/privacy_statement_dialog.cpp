/*
 * Builds the privacy statement dialog in one call: a title, a scrolling text browser filled with
 * HTML built from the shared privacy texts plus a closing line with the given web address, and a
 * right-aligned close button that accepts. The dialog is shown window-modal and returned at once,
 * so the caller gets a pointer that stays valid only until the dialog is closed.
 */
#include "ui/settings/privacy_statement_dialog.h"

#include "ui/style/theme_style.h"
#include "ui/widgets/privacy_texts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace PrivacyStatementDialog {

QDialog* open(QWidget* parent, const QString& websiteUrl) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("privacyDialog"));
    // Closing the window or accepting through the close button deletes the dialog, so the returned
    // pointer must not be kept past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Gizlilik Politikası"));
    dialog->resize(520, 520);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(22, 18, 22, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Gizlilik Politikası"), dialog);
    title->setWordWrap(true);
    Style::setRole(title, Style::Role::title);
    layout->addWidget(title);
    auto* text = new QTextBrowser(dialog);
    text->setObjectName(QStringLiteral("privacyText"));
    text->setOpenExternalLinks(true);
    QStringList paragraphs = PrivacyTexts::paragraphs();
    // The web address becomes the last paragraph, after every paragraph from the shared texts.
    paragraphs.append(QStringLiteral("Daha fazla bilgi için: ") + websiteUrl);
    // Each piece of text is HTML-escaped before it is wrapped in tags, so characters such as < or
    // & in the texts or the address show literally instead of changing the markup.
    QString html = QStringLiteral("<p><b>") + PrivacyTexts::heading().toHtmlEscaped() +
                   QStringLiteral("</b><br>") + PrivacyTexts::subheading().toHtmlEscaped() +
                   QStringLiteral("</p>");
    for (const QString& part : paragraphs)
        html += QStringLiteral("<p>") + part.toHtmlEscaped() + QStringLiteral("</p>");
    text->setHtml(html);
    // Stretch factor 1 gives the browser all extra height, keeping the title and the button row at
    // their natural size.
    layout->addWidget(text, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Kapat"), dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setCursor(Qt::PointingHandCursor);
    Style::setRole(close, Style::Role::primaryButton);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
    // open() returns immediately instead of blocking like exec(), so this function returns while
    // the dialog is still showing.
    dialog->open();
    return dialog;
}

} // namespace PrivacyStatementDialog
