/*
 * Implements the keychain credential store on top of the secret-vault module, which is loaded on
 * first use. Each call fetches the shared vault, logs and gives up when the module is missing, and
 * otherwise forwards to the vault with the store's service name. The vault's results are folded
 * into the store's simpler answers: a found secret or nothing, true or false, and deletion with no
 * answer.
 */
#include "platform/credential_store.h"

#include "core/utils/diagnostic_log.h"
#include "core/utils/plugin_module.h"
#include "platform/secret_vault.h"

namespace {

// Loaded on the first secret asked for, so that a start without a signed-in account never
// loads the secret service's libraries.
SecretVault* vault() {
    // The function-local static is loaded once, even with concurrent first callers, and a failed
    // load stays null for the rest of the run without a retry.
    static SecretVault* const loaded =
        PluginModule::load<SecretVault>(QStringLiteral("kavrel_keychain"));
    return loaded;
}

const QString kModuleMissing = QStringLiteral("kimlik deposu modülü (kavrel_keychain) yüklenemedi");

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::readSecret(const QString& entry) {
    SecretVault* store = vault();
    if (!store) {
        logDiagnostic(QStringLiteral("Kimlik deposu okunamadı"), kModuleMissing);
        co_return std::nullopt;
    }
    const SecretVaultResult result = co_await store->read(m_service, entry);
    if (result.status == SecretVaultResult::Status::Done)
        co_return result.secret;
    // A missing entry is the normal empty answer and is not logged; only failures are.
    if (result.status == SecretVaultResult::Status::Failed)
        logDiagnostic(QStringLiteral("Kimlik deposu okunamadı"), result.error);
    co_return std::nullopt;
}

QCoro::Task<bool> KeychainCredentialStore::writeSecret(const QString& entry,
                                                       const QString& secret) {
    SecretVault* store = vault();
    if (!store) {
        logDiagnostic(QStringLiteral("Kimlik deposuna yazılamadı"), kModuleMissing);
        co_return false;
    }
    const SecretVaultResult result = co_await store->write(m_service, entry, secret);
    if (result.status == SecretVaultResult::Status::Done)
        co_return true;
    // Every status other than Done is logged here, not only Failed.
    logDiagnostic(QStringLiteral("Kimlik deposuna yazılamadı"), result.error);
    co_return false;
}

QCoro::Task<> KeychainCredentialStore::deleteSecret(const QString& entry) {
    SecretVault* store = vault();
    if (!store) {
        logDiagnostic(QStringLiteral("Kimlik deposundan silinemedi"), kModuleMissing);
        co_return;
    }
    const SecretVaultResult result = co_await store->remove(m_service, entry);
    // Deleting an entry that is not there is not logged.
    if (result.status == SecretVaultResult::Status::Failed)
        logDiagnostic(QStringLiteral("Kimlik deposundan silinemedi"), result.error);
}
