/*
 * Shows caller-supplied content in a card-styled panel that slides up over a scrim covering the
 * whole host window. open() finds the context's top-level window and builds the sheet there. The
 * constructor starts the rise animation; dismiss() reuses the same animation to lower the panel,
 * then emits closed and closes, which deletes the sheet. An event filter on the host keeps the
 * sheet and panel sized to the window. m_closing decides whether a relayout puts the panel raised
 * or lowered.
 */
#include "ui/widgets/bottom_sheet.h"

#include "ui/style/colors.h"
#include "ui/style/theme_style.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kMaxPanelWidth = 640;

} // namespace

// A null context creates nothing and returns null, and the content is then left unparented.
BottomSheet* BottomSheet::open(QWidget* context, QWidget* content, bool persistent) {
    QWidget* host = context ? context->window() : nullptr;
    if (!host)
        return nullptr;
    return new BottomSheet(host, content, persistent);
}

BottomSheet::BottomSheet(QWidget* host, QWidget* content, bool persistent)
    : QWidget(host)
    , m_content(content)
    , m_persistent(persistent) {
    setObjectName(QStringLiteral("bottomSheet"));
    // The close() at the end of dismiss() therefore deletes the sheet.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    Style::setRole(m_panel, Style::Role::card);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->addWidget(content);
    // Only Resize events from the host are acted on; see eventFilter.
    host->installEventFilter(this);
    setGeometry(host->rect());
    m_animation = new QPropertyAnimation(m_panel, "geometry", this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // The sheet is shown, raised and focused before the animation starts, so it stacks above the
    // host's other children and receives Escape.
    show();
    raise();
    setFocus();
    m_animation->setStartValue(panelRect(false));
    m_animation->setEndValue(panelRect(true));
    m_animation->start();
}

// Width is capped at 640 and centred; height is the panel's size hint capped at 90 % of the sheet.
// Raised puts the panel's bottom on the sheet's bottom; lowered puts its top there, just out of
// view. Example: an 800×600 sheet and a 700-px hint give height 540, width 640, x 80, raised y 60.
QRect BottomSheet::panelRect(bool raised) const {
    const int width = qMin(kMaxPanelWidth, this->width());
    const int height = qMin(m_panel->sizeHint().height(), this->height() * 9 / 10);
    const int x = (this->width() - width) / 2;
    return QRect(x, raised ? this->height() - height : this->height(), width, height);
}

void BottomSheet::layoutPanel() {
    // Stopped so that a running animation does not overwrite the new geometry on its next frame.
    m_animation->stop();
    m_panel->setGeometry(panelRect(!m_closing));
}

void BottomSheet::dismiss() {
    // A second call would connect another finished handler, which would then emit closed twice.
    if (m_closing)
        return;
    m_closing = true;
    m_animation->stop();
    // Starting from the current geometry lets a dismiss during the rise lower the panel from
    // wherever it is.
    m_animation->setStartValue(m_panel->geometry());
    m_animation->setEndValue(panelRect(false));
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        Q_EMIT closed();
        close();
    });
    m_animation->start();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    // Returns false so the host still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutPanel();
    }
    return false;
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
    // The panel is a child of the sheet, so its geometry and the click position share coordinates.
    if (!m_persistent && !m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !m_persistent) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The scrim covers the whole sheet; the panel paints its own styled background over it.
    painter.fillRect(rect(), AppColors::scrim);
}
