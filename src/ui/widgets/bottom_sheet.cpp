#include "ui/widgets/bottom_sheet.h"

#include "ui/style/theme_style.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

BottomSheet* BottomSheet::open(QWidget* context, const QString& objectName) {
    QWidget* host = context ? context->window() : nullptr;
    auto* sheet = new BottomSheet(host);
    sheet->setObjectName(objectName);
    sheet->relayout();
    sheet->show();
    sheet->raise();
    sheet->setFocus();
    return sheet;
}

BottomSheet::BottomSheet(QWidget* host)
    : QWidget(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("sheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(
        QStringLiteral("#sheetPanel { background: palette(base); border-top-left-radius: 18px;"
                       " border-top-right-radius: 18px; }"));
    m_layout = new QVBoxLayout(m_panel);
    m_layout->setContentsMargins(20, 10, 20, 20);
    m_layout->setSpacing(10);
    // The handle at the top of the sheet.
    auto* handle = new QWidget(m_panel);
    handle->setFixedSize(40, 4);
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setStyleSheet(QStringLiteral("background: palette(mid); border-radius: 2px;"));
    m_layout->addWidget(handle, 0, Qt::AlignHCenter);
    if (host)
        host->installEventFilter(this);
}

void BottomSheet::relayout() {
    QWidget* host = parentWidget();
    if (!host)
        return;
    setGeometry(host->rect());
    const int width = qMin(kMaxWidth, host->width());
    m_panel->setFixedWidth(width);
    m_panel->adjustSize();
    const int height = qMin(m_panel->sizeHint().height(), host->height() * 85 / 100);
    m_panel->setFixedHeight(height);
    m_panel->move((host->width() - width) / 2, host->height() - height);
}

void BottomSheet::dismiss() {
    if (m_dismissed)
        return;
    m_dismissed = true;
    Q_EMIT dismissed();
    close();
}

void BottomSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        relayout();
    return false;
}
