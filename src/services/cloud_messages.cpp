/*
 * Maps the English error texts of the cloud server to Turkish through one lookup table that is
 * built on first use. turkishCloudMessage trims the server text, looks it up, and returns the
 * original untrimmed text when no entry matches. Keys must match exactly, including the capital
 * first letter and the closing full stop. Several English texts share one Turkish text, such as
 * the two token messages that both mean an expired session.
 */
#include "services/cloud_messages.h"

#include <QHash>

namespace {

// Texts of PocketBase 0.22 and 0.23+; the server sentence-cases them (capital first letter,
// closing full stop).
const QHash<QString, QString>& knownMessages() {
    // A function-local static is built once, on the first call; C++ makes that initialisation
    // thread-safe.
    static const QHash<QString, QString> messages{
        {QStringLiteral("Failed to authenticate."), QStringLiteral("E-posta veya şifre hatalı.")},
        {QStringLiteral("An error occurred while validating the submitted data."),
         QStringLiteral("Gönderilen bilgiler geçersiz. E-posta ve şifreyi kontrol edin.")},
        {QStringLiteral("Something went wrong while processing your request."),
         QStringLiteral("Sunucu isteği işleyemedi.")},
        {QStringLiteral("The collection is not configured to allow password authentication."),
         QStringLiteral("Bu sunucuda şifre ile giriş kapalı.")},
        {QStringLiteral("Missing or invalid collection context."),
         QStringLiteral("Sunucuda gerekli koleksiyon bulunamadı.")},
        {QStringLiteral("Missing or invalid auth collection context."),
         QStringLiteral("Sunucuda kullanıcı koleksiyonu bulunamadı.")},
        {QStringLiteral("Missing collection context."),
         QStringLiteral("Sunucuda gerekli koleksiyon bulunamadı.")},
        {QStringLiteral("The requested resource wasn't found."),
         QStringLiteral("İstenen kayıt sunucuda bulunamadı.")},
        {QStringLiteral("The request doesn't satisfy the collection requirements to "
                        "authenticate."),
         QStringLiteral("Hesabınız giriş koşullarını karşılamıyor.")},
        {QStringLiteral("Please verify your account first."),
         QStringLiteral("Lütfen önce hesabınızı doğrulayın.")},
        {QStringLiteral("Too Many Requests."),
         QStringLiteral("Çok fazla deneme yapıldı. Lütfen biraz sonra tekrar deneyin.")},
        {QStringLiteral("The request requires valid record authorization token."),
         QStringLiteral("Oturum süresi dolmuş. Lütfen tekrar giriş yapın.")},
        {QStringLiteral("The request requires valid record authorization token to be set."),
         QStringLiteral("Oturum süresi dolmuş. Lütfen tekrar giriş yapın.")},
        {QStringLiteral("Only superusers can perform this action."),
         QStringLiteral("Bu işlem için yetkiniz yok.")},
        {QStringLiteral("Only admins can perform this action."),
         QStringLiteral("Bu işlem için yetkiniz yok.")},
        {QStringLiteral("Failed to create record."),
         QStringLiteral("Kayıt sunucuda oluşturulamadı.")},
        {QStringLiteral("Failed to update record."),
         QStringLiteral("Kayıt sunucuda güncellenemedi.")},
        {QStringLiteral("Request entity too large."),
         QStringLiteral("Gönderilen veri sunucu için çok büyük.")},
    };
    // A reference is returned, so no lookup copies the table.
    return messages;
}

} // namespace

QString turkishCloudMessage(const QString& serverMessage) {
    // Only the lookup key is trimmed: " Failed to authenticate. " is translated, while an unlisted
    // text comes back unchanged, surrounding blanks included.
    return knownMessages().value(serverMessage.trimmed(), serverMessage);
}
