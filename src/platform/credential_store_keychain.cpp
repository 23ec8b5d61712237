#include "platform/credential_store.h"

#include "core/utils/diagnostic_log.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Runs a keychain job to its end; the job object is ours to delete.
QCoro::Task<> runJob(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::readSecret(const QString& entry) {
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(entry);
    co_await runJob(*job);
    if (job->error() == QKeychain::NoError)
        co_return job->textData();
    if (job->error() != QKeychain::EntryNotFound)
        logDiagnostic(QStringLiteral("Kimlik deposu okunamadı"), job->errorString());
    co_return std::nullopt;
}

QCoro::Task<bool> KeychainCredentialStore::writeSecret(const QString& entry,
                                                       const QString& secret) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(entry);
    job->setTextData(secret);
    co_await runJob(*job);
    if (job->error() == QKeychain::NoError)
        co_return true;
    logDiagnostic(QStringLiteral("Kimlik deposuna yazılamadı"), job->errorString());
    co_return false;
}

QCoro::Task<> KeychainCredentialStore::deleteSecret(const QString& entry) {
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(entry);
    co_await runJob(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        logDiagnostic(QStringLiteral("Kimlik deposundan silinemedi"), job->errorString());
}
