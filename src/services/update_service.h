#pragma once

#include "core/config/app_config.h"
#include "platform/package_installer.h"
#include "services/download_guard.h"
#include "services/update_info.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class InstallerVerifier;
class QFile;

// Where the update check looks and how long each step may take.
struct UpdateConfig {
    QString manifestUrl = AppConfig::updateManifestUrl(); // empty: no check
    QString siteUrl = AppConfig::updateSiteUrl();
    QString currentVersion = AppConfig::appVersion();
    // The verified package is kept here until the installer has it; empty: the user's cache.
    QString downloadFolder;
    std::chrono::milliseconds firstCheckDelay{3'000};
    std::chrono::milliseconds checkInterval{300'000};
    DownloadLimits manifestLimits{1024 * 1024, std::chrono::milliseconds(10'000),
                                  std::chrono::milliseconds(10'000), 5};
    DownloadLimits packageLimits{512LL * 1024 * 1024, std::chrono::minutes(30),
                                 std::chrono::seconds(60), 5};
    DownloadLimits signatureLimits{4096, std::chrono::seconds(30), std::chrono::seconds(30), 5};
};

// Finds out whether the maker offers a newer version, remembers it for the banner, and
// downloads, verifies and hands over the new package when the user asks. Has no widgets: the
// dialogs live in the ui layer and are reached through the presenter the dashboard passes.
class UpdateService final : public QObject {
    Q_OBJECT

public:
    // Shows the update dialog for an update the periodic check found, when its screen is
    // still open.
    using DialogPresenter = std::function<void(const UpdateInfo&)>;
    // The download's percentage (0 while the size is unknown).
    using ProgressHandler = std::function<void(int percent)>;

    UpdateService(InstallerVerifier& verifier, PackageInstaller& installer,
                  UpdateConfig config = {}, QObject* parent = nullptr);

    // Reads the manifest; never fails: any failure is a diagnostic line and the empty answer.
    QCoro::Task<UpdateInfo> checkForUpdates();
    // The same check for a caller that must tell a failure from "no update" (kavrelctl): the
    // answer, and the reason when the check failed (the answer is then the empty one).
    struct CheckOutcome {
        UpdateInfo info;
        std::optional<QString> failure;
    };
    QCoro::Task<CheckOutcome> checkForUpdatesReportingFailure();
    // The last answer that had an update, kept for the life of the process.
    std::optional<UpdateInfo> availableUpdate() const { return m_available; }
    static bool isVersionNewer(const QString& latest, const QString& current);

    // First check after the configured delay, then one every interval.
    void startPeriodicUpdateCheck(DialogPresenter present);
    // Stops the interval; a pending first check still runs.
    void stopPeriodicUpdateCheck();
    bool isPeriodicCheckRunning() const { return m_periodic.isActive(); }
    // One check; with an update, the dialog unless one is showing or the user postponed it.
    QCoro::Task<> checkAndNotify(DialogPresenter present);

    // The dialog's state: one dialog at a time; "Daha Sonra" postpones its version for the
    // automatic dialog of this run.
    bool isDialogShowing() const { return m_dialogShowing; }
    void setDialogShowing(bool showing) { m_dialogShowing = showing; }
    void postpone(const QString& latestVersion) { m_postponed = latestVersion; }
    std::optional<QString> postponedVersion() const { return m_postponed; }

    // Downloads the package at `downloadUrl` (and its detached signature when the platform's
    // check needs one) and verifies it against the publisher. Answers the verified file's path.
    // Throws std::exception with the reason; a package that fails the check is deleted first.
    QCoro::Task<QString> downloadVerifiedPackage(QString downloadUrl, ProgressHandler progress);
    // Hands a verified package to the platform's installer. Throws std::exception.
    QCoro::Task<InstallHandOff> installPackage(QString packagePath);
    // True when installing ends the program (the installer replaces it).
    bool installerEndsProgram() const { return m_installer.endsProgram(); }

    const UpdateConfig& config() const { return m_config; }

Q_SIGNALS:
    void availableUpdateChanged();

private:
    void setAvailableUpdate(const UpdateInfo& info);
    // Streams the package into `file`, then checks it; throws on any failure.
    QCoro::Task<> fetchAndVerify(const QString& downloadUrl,
                                 const QList<QPair<QByteArray, QByteArray>>& headers, QFile& file,
                                 const ProgressHandler& progress);
    QString downloadFolder() const;

    InstallerVerifier& m_verifier;
    PackageInstaller& m_installer;
    UpdateConfig m_config;
    QNetworkAccessManager m_network;
    QTimer m_periodic;
    DialogPresenter m_presenter;
    std::optional<UpdateInfo> m_available;
    std::optional<QString> m_postponed;
    bool m_dialogShowing = false;
};
