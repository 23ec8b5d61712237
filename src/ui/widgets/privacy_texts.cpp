/*
 * Supplies the fixed Turkish texts of the privacy statement: a heading, a subheading and four
 * numbered paragraphs. Each call builds them anew for a page to lay out.
 */
#include "ui/widgets/privacy_texts.h"

namespace PrivacyTexts {

// The statement's title line.
QString heading() {
    return QStringLiteral("Tessar Yazılım ve Danışmanlık - Gizlilik ve Güvenlik Beyanı");
}

// The parenthesised line shown under the heading.
QString subheading() {
    return QStringLiteral("(KVKK Uyumlu)");
}

// Paragraphs in display order, each carrying its own number. They cover storage, backup and
// transfer, sharing with third parties, and biometric data.
QStringList paragraphs() {
    return {
        QStringLiteral("1. Veri Güvenliği: Kavrel uygulamasındaki verileriniz öncelikli olarak "
                       "cihazınızın yerel SQLite veritabanında saklanır. Bu dosya şifrelenmez; "
                       "PIN kilidi uygulama penceresini kilitler."),
        QStringLiteral("2. Veri Gizliliği ve Yedekleme: Finansal kayıtlarınız yabancı "
                       "sunucularda depolanmaz; kendi cihazınızdaki yerel veritabanında ve bulut "
                       "eşitlemeyi açtıysanız yalnızca kendi bulut hesabınızda tutulur. Cihazlar "
                       "arası aktarım kullanıcının kendi denetimindeki Google Drive veya yerel "
                       "JSON dosyası ile sağlanır."),
        QStringLiteral("3. Üçüncü Taraflar: Finansal kayıtlarınız, borç veya ödeme bilgileriniz "
                       "kesinlikle reklam ağlarıyla veya üçüncü taraf kurumlarla paylaşılmaz ve "
                       "satılamaz."),
        QStringLiteral("4. Biyometrik Veriler: Parmak izi veya yüz tanıma verileri doğrudan "
                       "işletim sisteminin güvenli donanımında (Keystore / Windows Hello) "
                       "işlenir; uygulama bu verilere doğrudan erişemez."),
    };
}

} // namespace PrivacyTexts
