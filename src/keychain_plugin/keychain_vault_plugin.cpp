/*
 * Backs the secret-vault interface with QtKeychain. Each of read, write and remove builds one job
 * for the service and entry, and the shared run helper starts it, waits for its finished signal
 * and maps its error to a result status. Each job is owned by a unique_ptr in the calling
 * coroutine that outlives the wait, so the job's data can still be read after it ends.
 */
#include "keychain_plugin/keychain_vault_plugin.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Runs a keychain job to its end; the job object is ours to delete.
QCoro::Task<SecretVaultResult> run(QKeychain::Job& job) {
    // With auto-delete off, the job stays alive after finished while its error and data are read.
    // With the insecure fallback off, a missing secret service fails instead of writing a plain
    // file.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    SecretVaultResult result;
    switch (job.error()) {
    case QKeychain::NoError:
        result.status = SecretVaultResult::Status::Done;
        break;
    // A missing entry has its own status rather than counting as a failure, and it carries no
    // error text.
    case QKeychain::EntryNotFound:
        result.status = SecretVaultResult::Status::NotFound;
        break;
    default:
        result.status = SecretVaultResult::Status::Failed;
        result.error = job.errorString();
        break;
    }
    co_return result;
}

} // namespace

// Parameters are taken by value so that the coroutine frame keeps its own copies across the wait.
QCoro::Task<SecretVaultResult> KeychainVaultPlugin::read(QString service, QString entry) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service);
    job->setKey(entry);
    SecretVaultResult result = co_await run(*job);
    // The secret is taken only from a successful read.
    if (result.status == SecretVaultResult::Status::Done)
        result.secret = job->textData();
    co_return result;
}

QCoro::Task<SecretVaultResult> KeychainVaultPlugin::write(QString service, QString entry,
                                                          QString secret) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service);
    job->setKey(entry);
    job->setTextData(secret);
    co_return co_await run(*job);
}

QCoro::Task<SecretVaultResult> KeychainVaultPlugin::remove(QString service, QString entry) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service);
    job->setKey(entry);
    co_return co_await run(*job);
}
