#pragma once

#include <QWidget>

class QTabWidget;

// The usage guide and the full licence agreement, two tabs under one title bar. Opens on the
// guide.
class HelpAndEulaScreen : public QWidget {
    Q_OBJECT

public:
    static inline const QString kMakerName = QStringLiteral("Tessar Yazılım");

    explicit HelpAndEulaScreen(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }

private:
    QWidget* buildGuideTab();
    QWidget* buildAgreementTab();

    QTabWidget* m_tabs;
};
