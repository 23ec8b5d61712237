/*
 * Builds a banner announcing a new version. It holds an icon, a title filled in later, a fixed
 * line of text and an install button whose click is re-emitted as installRequested. The banner
 * starts hidden. showUpdate sets the title from the given version and shows it, and hideUpdate
 * hides it again. Nothing here starts an install; that is left to whoever handles
 * installRequested.
 */
#include "ui/widgets/update_banner.h"

#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

UpdateBanner::UpdateBanner(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("updateBanner"));
    // WA_StyledBackground makes a plain QWidget subclass paint the background its stylesheet role
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::banner);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    layout->addWidget(Icons::label(QStringLiteral("rocket_launch"), 28, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("updateBannerTitle"));
    Style::setRole(m_title, Style::Role::strong);
    m_title->setWordWrap(true);
    texts->addWidget(m_title);
    auto* line = new QLabel(
        QStringLiteral("Programınızı en son özelliklerle hemen güncellemek için tıklayın."), this);
    line->setWordWrap(true);
    texts->addWidget(line);
    layout->addLayout(texts, 1);
    auto* install = new QPushButton(QStringLiteral("Şimdi Yükle"), this);
    install->setObjectName(QStringLiteral("updateBannerInstall"));
    install->setIcon(Icons::icon(QStringLiteral("download"), QPalette::HighlightedText));
    install->setCursor(Qt::PointingHandCursor);
    Style::setRole(install, Style::Role::primaryButton);
    layout->addWidget(install);
    connect(install, &QPushButton::clicked, this, &UpdateBanner::installRequested);
    // Stays hidden until showUpdate is called.
    hide();
}

void UpdateBanner::showUpdate(const QString& latestVersion) {
    // The version string is appended unchanged after a fixed "v".
    m_title->setText(QStringLiteral("🚀 Yeni Sürüm Yayında: v") + latestVersion);
    show();
}

void UpdateBanner::hideUpdate() {
    hide();
}
