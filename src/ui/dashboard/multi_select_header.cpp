/*
 * Builds the multi-select title bar and keeps it in step with the selection. The constructor lays
 * out a close button, a stretching title label and three action buttons, and re-emits each
 * button's click as a signal of its own, so the owner handles exit, select all, archive and
 * delete. setCounts is the only state update: the owner calls it when the selection or the
 * filtered list changes, and it rewrites the title and switches the select-all button between its
 * two states.
 */
#include "ui/dashboard/multi_select_header.h"

#include "ui/style/theme_style.h"
#include "ui/widgets/screen_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

MultiSelectHeader::MultiSelectHeader(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("multiSelectHeader"));
    // A plain QWidget subclass paints no style-sheet background without this attribute, so the
    // background styled for its role would not show.
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::selectionHeader);
    setFixedHeight(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(2);
    m_close = makeHeaderButton(QStringLiteral("close"), QStringLiteral("Seçimden Çık"), this);
    m_close->setObjectName(QStringLiteral("exitMultiSelectButton"));
    layout->addWidget(m_close);
    layout->addSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("multiSelectTitle"));
    Style::setRole(m_title, Style::Role::title);
    // Stretch factor 1 gives the title all spare width, which pushes the three action buttons
    // against the right edge.
    layout->addWidget(m_title, 1);
    m_selectAll =
        makeHeaderButton(QStringLiteral("select_all"), QStringLiteral("Tümünü Seç"), this);
    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    m_archive = makeHeaderButton(QStringLiteral("inventory_2"),
                                 QStringLiteral("Seçilenleri Arşive Taşı"), this);
    m_archive->setObjectName(QStringLiteral("archiveSelectedButton"));
    m_delete = makeHeaderButton(QStringLiteral("delete"), QStringLiteral("Seçilenleri Sil"), this);
    m_delete->setObjectName(QStringLiteral("deleteSelectedButton"));
    for (QToolButton* button : {m_selectAll, m_archive, m_delete})
        layout->addWidget(button);

    connect(m_close, &QToolButton::clicked, this, &MultiSelectHeader::exitRequested);
    connect(m_selectAll, &QToolButton::clicked, this, &MultiSelectHeader::selectAllRequested);
    connect(m_archive, &QToolButton::clicked, this, &MultiSelectHeader::archiveRequested);
    connect(m_delete, &QToolButton::clicked, this, &MultiSelectHeader::deleteRequested);
}

void MultiSelectHeader::setCounts(int selected, int filteredCount) {
    m_title->setText(QString::number(selected) + QStringLiteral(" Seçildi"));
    // Plain equality: 5 of 5 gives true, and 0 of 0 also gives true, so an empty filtered list
    // shows the deselect state.
    m_allSelected = selected == filteredCount;
    // The icon text and the tooltip change together, so the button reads as "clear selection"
    // exactly when m_allSelected holds.
    m_selectAll->setText(m_allSelected ? QStringLiteral("deselect") : QStringLiteral("select_all"));
    const QString tip =
        m_allSelected ? QStringLiteral("Seçimi Kaldır") : QStringLiteral("Tümünü Seç");
    m_selectAll->setToolTip(tip);
    m_selectAll->setAccessibleName(tip);
}
