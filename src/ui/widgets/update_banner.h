#pragma once

#include <QWidget>

class QLabel;

// The new-version banner above every tab. Hidden, and taking no space, until an update is
// announced.
class UpdateBanner : public QWidget {
    Q_OBJECT

public:
    explicit UpdateBanner(QWidget* parent = nullptr);

    void showUpdate(const QString& latestVersion);
    void hideUpdate();

Q_SIGNALS:
    // "Şimdi Yükle" was pressed.
    void installRequested();

private:
    QLabel* m_title;
};
