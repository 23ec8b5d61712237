#pragma once

#include "services/update_info.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QWidget;
class UpdateService;

// The new-version dialog: "Daha Sonra" postpones this version for the automatic dialog,
// "ŞİMDİ GÜNCELLE" downloads, verifies and installs it. Does nothing while one is open.
void showUpdateDialog(QWidget* context, UpdateService& service, const UpdateInfo& info);

// Downloads the package at `downloadUrl` with the progress dialog, verifies it and hands it to
// the platform's installer; a failure closes the progress dialog and shows a red message on
// `context`.
void performInPlaceUpdate(QWidget* context, UpdateService& service, const QString& downloadUrl);

// "Otomatik Güncelleniyor": status text, a bar (indeterminate at 0 %) and "%N Tamamlandı".
// Neither Escape nor the window's close button closes it; the update does.
class UpdateProgressDialog : public QDialog {
    Q_OBJECT

public:
    explicit UpdateProgressDialog(QWidget* parent = nullptr);

    void setStatus(const QString& text);
    void setPercent(int percent);
    QString status() const;
    int percent() const { return m_percent; }
    // Closes it for good.
    void finish();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_status;
    QProgressBar* m_bar;
    QLabel* m_percentText;
    int m_percent = -1;
    bool m_finished = false;
};
