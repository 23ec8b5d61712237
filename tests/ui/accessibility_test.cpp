// What a screen reader gets from every screen and dialog: walks Qt's accessibility tree (the
// tree the AT-SPI bridge exports) and fails on a control without a name, and on any name that
// is an icon-font ligature ("more_vert") or a private-use glyph.

#include "core/config/setting_keys.h"
#include "services/default_data_service.h"
#include "ui/dashboard/dashboard_header.h"
#include "ui/help/help_and_eula_screen.h"
#include "ui/lock/auth_screen.h"
#include "ui/lock/pin_dialogs.h"
#include "ui/main_window/home_dashboard_screen.h"
#include "ui/payment/detail/custom_alert_dialog.h"
#include "ui/payment/detail/payment_detail_screen.h"
#include "ui/payment/detail/stop_payment_dialog.h"
#include "ui/payment/form/add_edit_payment_screen.h"
#include "ui/settings/archived_payments_screen.h"
#include "ui/settings/categories_screen.h"
#include "ui/settings/category_dialog.h"
#include "ui/settings/settings_cloud_card.h"
#include "ui/settings/ui_settings_screen.h"
#include "ui/transfer/cloud_login_dialog.h"
#include "ui/update/update_dialog.h"
#include "ui/widgets/action_confirm_dialog.h"
#include "ui/widgets/bottom_sheet.h"
#include "ui/widgets/eula_dialog.h"

#include "settings_fixture.h"

#include <QAccessible>
#include <QCoroTask>
#include <QRegularExpression>

#include <functional>

namespace {

// Controls a user operates: each needs a name a screen reader can say.
bool needsName(QAccessible::Role role) {
    // A role not listed here returns false, so labels, panes and other passive nodes pass without
    // a name.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// "more_vert", "check_circle", "search": what the icon font draws, not words for a listener.
bool isLigature(const QString& name) {
    // After trimming, the name must be lowercase letters and digits in words joined by single
    // underscores. "more_vert" and "search" match, while "Search", "more vert" and "1x" do not.
    // Any one-word, all-lowercase name is flagged too.
    static const QRegularExpression ligature(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)*$"));
    return ligature.match(name.trimmed()).hasMatch();
}

bool hasPrivateUseGlyph(const QString& name) {
    for (QChar c : name) {
        // U+E000 to U+F8FF is the Private Use Area of the Basic Multilingual Plane, where icon
        // fonts put their glyphs.
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF)
            return true;
    }
    return false;
}

void walk(QAccessibleInterface* node, const QString& path, QStringList& problems, int depth = 0) {
    // Depth 80 bounds the recursion. An invisible node is skipped together with its whole subtree,
    // since a screen reader does not reach it.
    if (!node || !node->isValid() || depth > 80)
        return;
    if (node->state().invisible)
        return;
    const QAccessible::Role role = node->role();
    const QString name = node->text(QAccessible::Name);
    QObject* object = node->object();
    // Each step of the path is the role in hex plus the object's name and class, e.g.
    // "/2b(saveButton QPushButton)". This lets a failure message point at the control.
    const QString where = path + u'/' + QString::number(int(role), 16) + u'(' +
                          (object ? object->objectName() + u' ' +
                                        QString::fromLatin1(object->metaObject()->className())
                                  : QString()) +
                          u')';
    // A name made only of spaces counts as missing.
    if (needsName(role) && name.trimmed().isEmpty())
        problems.append(where + QStringLiteral(": no name"));
    if (isLigature(name))
        problems.append(where + QStringLiteral(": ligature name \"") + name + u'"');
    if (hasPrivateUseGlyph(name))
        problems.append(where + QStringLiteral(": private-use glyph in \"") + name + u'"');
    // Children get the parent's path as their prefix, so nested failures show the full chain.
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), where, problems, depth + 1);
}

QStringList problemsOf(QWidget* widget) {
    // Pending events such as layout and show events are handled first, so the tree matches the
    // widget as it is displayed.
    QApplication::processEvents();
    QStringList problems;
    walk(QAccessible::queryAccessibleInterface(widget), QString(), problems);
    return problems;
}

class AccessibilityTest : public SettingsFixture {
protected:
    AccessibilityTest() {
        // Sample data is seeded through a throwaway store, leaving the fixture's settings
        // untouched. The repository then reloads so the screens have plans and categories to show.
        MemorySettingsStore seeded;
        DefaultDataService(db, seeded).seedDefaultDataIfEmpty();
        repository.reloadAfterSync();
        settings.setBool(SettingKeys::eulaAccepted.key(), true);
    }

    // Shows `widget` at a desktop and a phone width and checks what it exposes.
    void check(const QString& what, QWidget* widget) {
        // The same widget is walked at both widths in turn, so controls that appear only at 400 px
        // are checked too. EXPECT rather than ASSERT lets both widths report.
        for (int width : {1280, 400}) {
            widget->resize(width, 800);
            widget->show();
            const QStringList problems = problemsOf(widget);
            EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << " at " << width << " px:\n  "
                                            << problems.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    void check(const QString& what, QWidget& widget) { check(what, &widget); }

    // Prefers a plan with more than one instalment. Otherwise it falls back to the first item,
    // which needs the seeded repository to be non-empty.
    PaymentItem anyPlan() const {
        for (const PaymentItem& item : repository.items()) {
            if (item.installments.size() > 1)
                return item;
        }
        return repository.items().first();
    }
};

TEST_F(AccessibilityTest, MainWindowTabs) {
    HomeDashboardScreen home(theme, repository, settings);
    // Each tab is selected and walked in turn, with its label naming the failure.
    for (int tab = 0; tab < HomeDashboardScreen::kTabCount; ++tab) {
        home.setSelectedTabIndex(tab);
        check(HomeDashboardScreen::tabLabel(tab), home);
    }
    home.setSelectedTabIndex(HomeDashboardScreen::dashboardTab);
    // The search field is opened on the dashboard tab so that its controls are walked as well.
    home.header()->openSearch();
    check(QStringLiteral("search"), home);
}

TEST_F(AccessibilityTest, PaymentScreens) {
    AddEditPaymentScreen added(repository, std::nullopt);
    check(QStringLiteral("new plan"), added);
    const PaymentItem plan = anyPlan();
    AddEditPaymentScreen edited(repository, plan);
    check(QStringLiteral("edit plan"), edited);
    PaymentDetailScreen detail(repository, plan);
    check(QStringLiteral("detail"), detail);
    // The alert dialog is opened for the plan's first instalment, so the plan must have at least
    // one.
    CustomAlertDialog* alert = detail.showCustomAlertDialog(plan.installments.first().id);
    ASSERT_NE(alert, nullptr);
    check(QStringLiteral("custom alert"), alert);
    // Each dialog is rejected before the next one opens.
    alert->reject();
    StopPaymentDialog* stop = detail.showStopPaymentDialog();
    ASSERT_NE(stop, nullptr);
    check(QStringLiteral("stop dialog"), stop);
    stop->reject();
    ActionConfirmDialog question(QStringLiteral("Silmeyi Onayla"), QStringLiteral("Emin misiniz?"),
                                 QStringLiteral("İptal"), QStringLiteral("Sil"), "danger");
    check(QStringLiteral("confirm"), question);
}

TEST_F(AccessibilityTest, SettingsAndTheScreensItOpens) {
    auto screen = makeScreen();
    // Showing the cloud panel brings its fields into the tree.
    screen->cloudCard()->setPanelShown(true);
    check(QStringLiteral("settings, cloud panel"), screen.get());
    BottomSheet* backup = screen->openBackupSheet();
    ASSERT_NE(backup, nullptr);
    // The sheet is walked as part of the settings screen, not on its own.
    check(QStringLiteral("backup sheet"), screen.get());
    backup->close();
    // waitFor runs the login coroutine to its end. A result of nullopt means no error, and then
    // the card is checked in its logged-in state.
    ASSERT_EQ(QCoro::waitFor(cloudAuth->login(kEmail, kPassword)), std::nullopt);
    check(QStringLiteral("settings, logged in"), screen.get());

    CategoriesScreen categories(repository);
    check(QStringLiteral("categories"), categories);
    UiSettingsScreen appearance(theme);
    check(QStringLiteral("appearance"), appearance);
    ArchivedPaymentsScreen archive(repository);
    check(QStringLiteral("archive"), archive);
    HelpAndEulaScreen help;
    check(QStringLiteral("help"), help);
}

TEST_F(AccessibilityTest, DialogsAndLockScreen) {
    CategoryDialog category(std::nullopt);
    check(QStringLiteral("category dialog"), category);
    TemplateDialog templateDialog(QStringLiteral("Araç"));
    check(QStringLiteral("template dialog"), templateDialog);
    CloudLoginDialog login(*cloudAuth, *sync, repository);
    check(QStringLiteral("cloud login"), login);
    SetPinDialog setPin(auth);
    check(QStringLiteral("set PIN"), setPin);
    ChangePinDialog changePin(auth);
    check(QStringLiteral("change PIN"), changePin);
    ConfirmPinDialog confirmPin(auth);
    check(QStringLiteral("confirm PIN"), confirmPin);
    // Unlike the fixture's settings, where the licence is marked accepted, this store is empty.
    MemorySettingsStore fresh;
    EulaDialog eula(fresh);
    check(QStringLiteral("licence"), eula);
    UpdateProgressDialog progress;
    check(QStringLiteral("update progress"), progress);

    // A PIN is set first so the lock screen has one to ask for. The callback given to it does
    // nothing.
    auth.setPinCode(QStringLiteral("1234"));
    AuthScreen lock(auth, [] {});
    check(QStringLiteral("lock screen"), lock);
}

} // namespace
