/*
 * Runs the update check and the package download. A check fetches the manifest with no-cache
 * headers and a time-stamped query, then turns it into an UpdateInfo through UpdateManifest. Any
 * update found is stored in m_available, which emits availableUpdateChanged only when the value
 * changes. The periodic path is a single-shot first check plus m_periodic, both ending in
 * checkAndNotify, which decides whether to call the presenter. Downloading writes into a ".part"
 * file, verifies it with the platform verifier, and only then renames it to the installer's
 * package name.
 */
#include "services/update_service.h"

#include "core/utils/clock.h"
#include "core/utils/diagnostic_log.h"
#include "core/utils/errors.h"
#include "platform/installer_verifier.h"
#include "services/safe_download.h"
#include "services/update_manifest.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

const QString kCheckErrorContext = QStringLiteral("Güncelleme kontrol hatası");

RequestHeaders manifestHeaders(const QString& version) {
    return {
        {"User-Agent", "TessarOrvantaPro-Updater/" + version.toUtf8()},
        {"Cache-Control", "no-cache, no-store, must-revalidate"},
        {"Pragma", "no-cache"},
        {"Expires", "0"},
    };
}

// A non-positive expected size, meaning unknown, gives 0. Otherwise the result is an integer
// percent clamped to 0..100, e.g. 50 of 200 bytes gives 25.
int percentOf(qint64 received, qint64 expected) {
    if (expected <= 0)
        return 0;
    return int(std::clamp<qint64>(received * 100 / expected, 0, 100));
}

} // namespace

UpdateService::UpdateService(InstallerVerifier& verifier, PackageInstaller& installer,
                             UpdateConfig config, QObject* parent)
    : QObject(parent)
    , m_verifier(verifier)
    , m_installer(installer)
    , m_config(std::move(config)) {
    // Each tick uses m_presenter as it is when the tick fires. After stopPeriodicUpdateCheck
    // resets it, any later call runs the check without a dialog.
    connect(&m_periodic, &QTimer::timeout, this, [this] { checkAndNotify(m_presenter); });
}

bool UpdateService::isVersionNewer(const QString& latest, const QString& current) {
    return UpdateManifest::isVersionNewer(latest, current);
}

QCoro::Task<UpdateInfo> UpdateService::checkForUpdates() {
    const CheckOutcome outcome = co_await checkForUpdatesReportingFailure();
    // A missing manifest address means the check is switched off, so only the other failures are
    // logged.
    if (outcome.failure && !m_config.manifestUrl.trimmed().isEmpty())
        logDiagnostic(kCheckErrorContext, *outcome.failure);
    co_return outcome.info;
}

QCoro::Task<UpdateService::CheckOutcome> UpdateService::checkForUpdatesReportingFailure() {
    // The screen says that the check failed, and why, instead of "up to date"; the diagnostic
    // line and kavrelctl get the technical reason.
    const UpdateInfo empty = UpdateManifest::emptyAnswer(m_config.currentVersion);
    // Each failure returns the empty answer carrying the text meant for the screen, with the
    // technical reason beside it.
    const auto failed = [&empty](const QString& shown, const QString& reason) {
        UpdateInfo info = empty;
        info.failure = shown;
        return CheckOutcome{info, reason};
    };
    const QString address = m_config.manifestUrl.trimmed();
    if (address.isEmpty())
        co_return failed(QStringLiteral("Bu sürümde güncelleme denetimi kapalı."),
                         QStringLiteral("güncelleme adresi ayarlı değil"));
    std::optional<CheckOutcome> failure;
    try {
        QUrl url(address);
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("_t"),
                           QString::number(Clock::nowUtc().toEpochMicros() / 1000));
        url.setQuery(query);
        // Named, not temporaries: GCC 12 destroys temporaries of a co_await twice.
        const RequestHeaders headers = manifestHeaders(empty.currentVersion);
        const FetchedBody answer =
            co_await fetchSafely(m_network, url, headers, m_config.manifestLimits);
        // Anything but 200 is a failure, other 2xx codes included.
        if (answer.status != 200)
            co_return failed(
                QStringLiteral("Güncelleme sunucusu HTTP %1 yanıtı verdi.").arg(answer.status),
                QStringLiteral("HTTP %1").arg(answer.status));
        const UpdateInfo info =
            UpdateManifest::parse(answer.body, m_config.currentVersion, m_config.siteUrl);
        // checkAndNotify calls setAvailableUpdate again with the same answer; the equality check
        // there keeps this to one signal.
        if (info.hasUpdate)
            setAvailableUpdate(info);
        co_return CheckOutcome{info, std::nullopt};
    } catch (const nlohmann::json::exception& error) {
        failure = failed(QStringLiteral("Güncelleme bilgisi okunamadı."), errorText(error));
    } catch (const std::exception& error) {
        failure = failed(errorText(error), errorText(error));
    }
    co_return *failure;
}

void UpdateService::startPeriodicUpdateCheck(DialogPresenter present) {
    // Stopping first lets a repeated call restart the interval. A first check scheduled by an
    // earlier call is not cancelled.
    m_periodic.stop();
    m_presenter = present;
    QTimer::singleShot(m_config.firstCheckDelay, this,
                       [this, present = std::move(present)] { checkAndNotify(present); });
    m_periodic.start(m_config.checkInterval);
}

void UpdateService::stopPeriodicUpdateCheck() {
    m_periodic.stop();
    m_presenter = nullptr;
}

QCoro::Task<> UpdateService::checkAndNotify(DialogPresenter present) {
    const UpdateInfo info = co_await checkForUpdates();
    if (!info.hasUpdate)
        co_return;
    setAvailableUpdate(info);
    // m_postponed matches only when it is set and equal to this version, so a newer version after
    // a postponed one still shows the dialog.
    if (m_dialogShowing || m_postponed == info.latestVersion || !present)
        co_return;
    try {
        present(info);
    } catch (const std::exception& error) {
        logDiagnostic(kCheckErrorContext, errorText(error));
    }
}

void UpdateService::setAvailableUpdate(const UpdateInfo& info) {
    // Compares every field through UpdateInfo's defaulted ==, so repeated identical answers emit
    // nothing.
    if (m_available == info)
        return;
    m_available = info;
    Q_EMIT availableUpdateChanged();
}

QString UpdateService::downloadFolder() const {
    if (!m_config.downloadFolder.isEmpty())
        return m_config.downloadFolder;
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/updates");
}

QCoro::Task<QString> UpdateService::downloadVerifiedPackage(QString downloadUrl,
                                                            ProgressHandler progress) {
    const QString folder = downloadFolder();
    if (!QDir().mkpath(folder))
        throw DownloadError(QStringLiteral("İndirme klasörü oluşturulamadı: ") + folder);
    const QString target = QDir(folder).filePath(m_installer.packageFileName());
    const QString partial = target + QStringLiteral(".part");
    const RequestHeaders headers{
        {"User-Agent", "TessarOrvantaPro-InPlaceUpdater/" +
                           UpdateManifest::cleanVersion(m_config.currentVersion).toUtf8()}};

    // A leftover partial file from an earlier attempt is removed. The new one is opened
    // truncating, readable and writable by the owner only.
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DownloadError(QStringLiteral("Dosya oluşturulamadı: ") + file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Until the check below passes, the file is only bytes from the network: removed on
    // every failure, never opened by anything else.
    std::exception_ptr failure;
    // The failure is captured and dealt with after the try, so the file is closed and removed
    // before the exception goes on to the caller.
    try {
        co_await fetchAndVerify(downloadUrl, headers, file, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        file.close();
        QFile::remove(partial);
        std::rethrow_exception(failure);
    }
    // QFile::rename does not replace an existing file, so an older package of the same name is
    // removed first. A failed rename also removes the verified partial file.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw DownloadError(QStringLiteral("Paket kaydedilemedi: ") + target);
    }
    co_return target;
}

QCoro::Task<> UpdateService::fetchAndVerify(const QString& downloadUrl,
                                            const RequestHeaders& headers, QFile& file,
                                            const ProgressHandler& progress) {
    if (progress)
        progress(0);
    const QUrl packageUrl(downloadUrl);
    // onChunk holds progress by reference, which stays valid because the download is awaited
    // within this frame.
    const DownloadProgress onChunk = [&progress](qint64 received, qint64 expected) {
        if (progress)
            progress(percentOf(received, expected));
    };
    co_await downloadSafely(m_network, packageUrl, headers, m_config.packageLimits, file, onChunk);
    // The file is flushed and closed before the verifier reads it by name, so every written byte
    // is checked.
    if (!file.flush())
        throw DownloadError(QStringLiteral("Dosya yazılamadı: ") + file.errorString());
    file.close();

    QByteArray signature;
    // The signature comes from the package address with ".sig" added to its path and is capped by
    // signatureLimits. Without a detached signature, an empty array is passed to verify.
    if (m_verifier.needsDetachedSignature()) {
        const QUrl signatureUrl(UpdateManifest::signatureUrlFor(downloadUrl));
        const FetchedBody answer =
            co_await fetchSafely(m_network, signatureUrl, headers, m_config.signatureLimits);
        if (answer.status != 200)
            throw DownloadError(
                QStringLiteral("İmza dosyası alınamadı (HTTP %1).").arg(answer.status));
        signature = answer.body;
    }
    // verify answers a refusal text or nothing. A refusal throws, and downloadVerifiedPackage then
    // deletes the partial file.
    if (auto refusal = m_verifier.verify(file.fileName(), signature))
        throw DownloadError(*refusal);
}

QCoro::Task<InstallHandOff> UpdateService::installPackage(QString packagePath) {
    co_return co_await m_installer.install(packagePath);
}
