/*
 * Builds a two-tab help screen under a title header: a usage guide made of icon cards plus a
 * contact box, and a licence text split into titled sections. Each tab's content is a plain widget
 * with a vertical layout. scrolling wraps that widget in a resizable scroll area, so long text
 * scrolls vertically. The guide's cards come from the static kGuideCards table, in table order.
 * The same contactLines text closes both tabs.
 */
#include "ui/help/help_and_eula_screen.h"

#include "core/config/app_config.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"
#include "ui/widgets/screen_header.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One guide card's static text. The icon name is read as Latin-1; the title and body are UTF-8 and
// are decoded with fromUtf8 when the card is built.
struct GuideCard {
    const char* icon;
    const char* tone; // of Style::Role::guideBadge
    const char* title;
    const char* body;
};

// Cards appear on the guide tab in this order. The number at the start of each title is part of
// the text and is not computed, so reordering entries means renumbering their titles by hand.
const GuideCard kGuideCards[] = {
    {"add_card", "info", "1. Yeni Ödeme & Borç Kaydı",
     "• Yeni bir ödeme eklerken 3 mod arasından seçim yapabilirsiniz:\n"
     "  - 🔔 Tek Seferlik Borç: Vergi, ceza veya tek seferlik borçlar için sadece tutar ve tarih "
     "girmeniz yeterlidir.\n"
     "  - 💳 Taksitli Ödeme: Başlangıç tarihi ve taksit sayısını girdiğinizde sistem aylık ödeme "
     "planınızı otomatik oluşturur.\n"
     "  - 🔁 Abonelik: Netflix, kira, aidat gibi düzenli ödemeler için periyodik hatırlatıcı "
     "kurar."},
    {"devices", "success", "2. Cihazlar Arası Aktarım & %100 Veri Gizliliği",
     "• %100 Yerel Veri Güvenliği: Finansal kayıtlarınız yalnızca kendi cihazınızda tutulur, "
     "hiçbir sunucuya kendiliğinden gönderilmez.\n"
     "• Kolay Cihaz Aktarımı: Üst çubuktaki aktarım/yedek düğmesi veya Ayarlar menüsü ile "
     "verilerinizi Android ve Windows cihazlarınız arasında taşıyabilirsiniz.\n"
     "• Google Drive & Dosya Paylaşımı: Yedek dosyasını (.json) Google Drive'a koyabilir, "
     "WhatsApp veya kablo ile gönderebilir ve diğer cihazda saniyeler içinde geri "
     "yükleyebilirsiniz."},
    {"backup", "purple", "3. Güvenli Yedekleme & Geri Yükleme",
     "• Standart JSON Yedekleme: Tüm ödeme planınız ve geçmişiniz tek tıkla standart .json "
     "dosyası olarak dışa aktarılır.\n"
     "• Kişisel Depolama: Android'de dosyayı Google Drive'a, Windows'ta dilediğiniz klasöre "
     "kaydedebilirsiniz.\n"
     "• Hızlı İçe Aktarma: Yeni cihazda \"Yedekten Yükle\" ile dosyayı seçmeniz yeterlidir.\n"
     "• Sabit Disk Koruması: Yedekleme ve geri yükleme, bilgisayarınızdaki veya telefonunuzdaki "
     "diğer dosyalara asla dokunmaz."},
    {"bar_chart", "orange", "4. Grafikler & Rapor Dışa Aktarma",
     "• Analiz sayfasında 12 aylık harcama projeksiyonunuzu sütun grafik üzerinde "
     "görebilirsiniz.\n"
     "• Sütunların üzerindeki \"Rakamlar Açık / Gizli\" düğmesi grafikteki tutarları gösterir "
     "veya gizler.\n"
     "• Ayarlar menüsünden dilediğiniz yıla ait tüm ödemelerinizi Excel (.xlsx) ve CSV (.csv) "
     "formatında indirebilir ve paylaşabilirsiniz."},
    {"lock", "danger", "5. Güvenlik, PIN Kilidi & Veri Gizliliği",
     "• Program açılışına 4 haneli PIN kodu veya biyometrik parmak izi koruması "
     "ekleyebilirsiniz.\n"
     "• Güvenlik amacıyla PIN kodu kapatılırken veya sıfırlanırken mevcut şifreniz zorunlu "
     "olarak doğrulanır.\n"
     "• Finansal verileriniz cihazınızdaki yerel veri tabanında ve bulut eşitlemeyi açtıysanız "
     "kendi bulut hesabınızda saklanır, üçüncü şahıslarla asla paylaşılmaz. PIN kilidi program "
     "penceresini kilitler."},
};

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Mouse selection lets the reader copy any part of the text.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* guideCard(const GuideCard& card, QWidget* parent) {
    auto* frame = new QFrame(parent);
    Style::setRole(frame, Style::Role::card);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    auto* badge = new QLabel(frame);
    // A fixed 44 px square keeps every card's badge the same size, whatever the glyph.
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(Icons::font(26));
    // The badge text is the icon name from the table, shown in the font Icons::font returns at
    // size 26.
    badge->setText(QString::fromLatin1(card.icon));
    Icons::markDecorative(badge);
    Style::setRole(badge, Style::Role::guideBadge);
    Style::setTone(badge, card.tone);
    // Top alignment keeps the badge beside the title when the body runs to many lines.
    layout->addWidget(badge, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = new QLabel(QString::fromUtf8(card.title), frame);
    Style::setRole(title, Style::Role::heading);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(wrappedLabel(QString::fromUtf8(card.body), frame));
    // Stretch 1 lets the text column take all the width beside the fixed badge, so the body wraps
    // to the card's width.
    layout->addLayout(column, 1);
    return frame;
}

QWidget* scrolling(QWidget* content) {
    // The area is made without a parent; addTab later takes it into the tab widget.
    auto* area = new QScrollArea;
    // Resizable content follows the viewport's width, so wrapped labels reflow to it instead of
    // forcing sideways scrolling.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

QString contactLines() {
    // Three lines: the maker name, then the website and the e-mail address taken from AppConfig,
    // each after its label.
    return QStringLiteral("%1\nWeb: %2\nE-posta: %3")
        .arg(HelpAndEulaScreen::kMakerName, AppConfig::websiteUrl(),
             AppConfig::defaultAdminEmail());
}

} // namespace

HelpAndEulaScreen::HelpAndEulaScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("helpAndEulaScreen"));
    setAttribute(Qt::WA_StyledBackground);
    Style::setRole(this, Style::Role::page);
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing let the header and the tab widget reach the screen's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenHeader(QStringLiteral("Yardım, Rehber & Sözleşme"), this));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("helpTabs"));
    // Document mode drops the tab frame, and expanding tabs share the bar's whole width between
    // the two labels.
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(true);
    m_tabs->addTab(buildGuideTab(), Icons::icon(QStringLiteral("help"), QPalette::WindowText),
                   QStringLiteral("Kullanım Kılavuzu"));
    m_tabs->addTab(buildAgreementTab(), Icons::icon(QStringLiteral("gavel"), QPalette::WindowText),
                   QStringLiteral("Kullanıcı Sözleşmesi (EULA)"));
    // Selects the guide explicitly, so the screen opens on the first tab.
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs, 1);
}

QWidget* HelpAndEulaScreen::buildGuideTab() {
    // Made without a parent: scrolling hands it to the scroll area through setWidget, and the area
    // owns it from then on.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("helpGuideTab"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // One guideCard per table entry, so adding an entry to kGuideCards is enough to show a new
    // card.
    for (const GuideCard& card : kGuideCards)
        column->addWidget(guideCard(card, content));

    auto* contact = new QFrame(content);
    contact->setObjectName(QStringLiteral("contactBox"));
    Style::setRole(contact, Style::Role::noticeBox);
    // The box and its heading both get the info tone, so they share the same colouring from the
    // style.
    Style::setTone(contact, "info");
    auto* contactLayout = new QVBoxLayout(contact);
    contactLayout->setContentsMargins(16, 14, 16, 14);
    auto* heading = new QLabel(QStringLiteral("Kurumsal Destek ve İletişim"), contact);
    Style::setRole(heading, Style::Role::strong);
    Style::setTone(heading, "info");
    contactLayout->addWidget(heading);
    contactLayout->addWidget(wrappedLabel(contactLines(), contact));
    column->addWidget(contact);
    // The trailing stretch keeps the cards at the top when they are shorter than the viewport.
    column->addStretch(1);
    return scrolling(content);
}

QWidget* HelpAndEulaScreen::buildAgreementTab() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("eulaAgreementTab"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* heading = new QLabel(
        QStringLiteral("KAVREL\nSON KULLANICI LİSANS VE HİZMET SÖZLEŞMESİ (EULA)"), content);
    Style::setRole(heading, Style::Role::heading);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);

    // Each pair is a section title and its body. An empty title marks the opening paragraph, which
    // is shown without a heading.
    const QList<std::pair<QString, QString>> sections{
        {QString(),
         QStringLiteral("Lütfen \"Kavrel\" (bundan sonra \"Yazılım\") programını "
                        "kullanmaya başlamadan önce bu sözleşmeyi dikkatle okuyunuz. Yazılımı "
                        "kurmanız veya kullanmanız, bu sözleşmenin tüm hükümlerini kabul ettiğiniz "
                        "anlamına gelir.")},
        {QStringLiteral("1. TARAFLAR VE MÜLKİYET HAKLARI"),
         QStringLiteral("Yazılımın kaynak kodu, görsel tasarımı, veri tabanı mimarisi ve "
                        "algoritmaları dahil olmak üzere tüm hakları geliştiricisine aittir. "
                        "Yazılım, 5846 sayılı Fikir ve Sanat Eserleri Kanunu ile uluslararası "
                        "telif hakkı kuralları kapsamında korunmaktadır.")},
        {QStringLiteral("2. LİSANS VE KULLANIM HAKKI"),
         QStringLiteral("Kullanıcıya, Yazılımı kendi cihazlarında kullanması için münhasır "
                        "olmayan ve devredilemeyen bir kullanım hakkı tanınır. Bu hak kişiseldir; "
                        "izin alınmadan kiralanamaz, satılamaz veya başkasına devredilemez.")},
        {QStringLiteral("3. KULLANIM KISITLAMALARI VE TERSİNE MÜHENDİSLİK YASAĞI"),
         QStringLiteral("Kullanıcı, Yazılımın kodunu çözemez, parçalarına ayıramaz, tersine "
                        "mühendislik uygulayamaz ve güvenlik mekanizmalarını devre dışı bırakmaya "
                        "veya değiştirmeye çalışamaz.")},
        {QStringLiteral("4. VERİ GÜVENLİĞİ VE YEDEKLEME"),
         QStringLiteral("Kayıtlarınız cihazınızdaki yerel veri tabanında ve bulut eşitlemeyi "
                        "açtıysanız kendi bulut hesabınızda saklanır; PIN kilidi program "
                        "penceresini kilitler, veri tabanı dosyası şifrelenmez. Yerel "
                        "dosya ve Google Drive yedekleme araçlarıyla düzenli yedek almak "
                        "kullanıcının sorumluluğundadır. İşletim sistemi çökmeleri veya donanım "
                        "arızaları nedeniyle kaybolan verilerden Yazılım sorumlu tutulamaz.")},
        {QStringLiteral("5. YETKİLİ MAHKEME"),
         QStringLiteral("Bu sözleşmeden doğacak uyuşmazlıklarda Türkiye Cumhuriyeti mahkemeleri "
                        "ve icra daireleri yetkilidir.")},
    };
    for (const auto& [title, body] : sections) {
        // The untitled opening section gets no heading, so it appears as plain text directly under
        // the main heading.
        if (!title.isEmpty()) {
            auto* sectionTitle = new QLabel(title, content);
            Style::setRole(sectionTitle, Style::Role::subheading);
            sectionTitle->setWordWrap(true);
            column->addWidget(sectionTitle);
        }
        column->addWidget(wrappedLabel(body, content));
    }
    // The same contact lines as on the guide tab close the agreement. They use the muted role and
    // follow 8 px of extra space.
    auto* closing = wrappedLabel(contactLines(), content);
    Style::setRole(closing, Style::Role::muted);
    column->addSpacing(8);
    column->addWidget(closing);
    // As on the guide tab, the stretch holds the text at the top of a taller viewport.
    column->addStretch(1);
    return scrolling(content);
}
