/*
 * Shows a full-screen PIN lock: a centred column of lock icon, title, a message slot that shows
 * either a prompt or a lockout countdown, a row of dots for the entered digits, a biometric hint
 * and a round keypad. Digits from the keys or the keyboard pass through enterDigit, which asks
 * AuthService to verify the PIN once the last digit is in. A refused PIN may start a lockout,
 * counted down by a one-second timer; during it, entry and biometrics are blocked. Success by PIN
 * or by biometrics goes through succeed, which calls the caller's callback at most once. Every
 * state change ends in refresh, which rewrites the texts and dots and sets whether the keypad is
 * enabled.
 */
#include "ui/lock/auth_screen.h"

#include "services/auth_service.h"
#include "ui/style/colors.h"
#include "ui/style/icons.h"
#include "ui/style/theme_style.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Material Icons code points.
constexpr char16_t kLockGlyph = 0xE897;
constexpr char16_t kFingerprintGlyph = 0xE90D;
constexpr char16_t kBackspaceGlyph = 0xE14A;

// Side of each square keypad key; a disc, when drawn, fills it minus a 1 px inset.
constexpr int kKeyDiameter = 72;
// Dots are drawn 2 px smaller than this diameter and 20 px apart.
constexpr int kDotDiameter = 16;

using AppColors::blend;
using AppColors::isDark;

QColor primaryColor(const QPalette& palette) {
    // The palette's Highlight colour is the accent for the filled dots and the key discs.
    return palette.color(QPalette::Highlight);
}

// A red that stays readable on both the light and the dark page.
QColor errorColor(const QPalette& palette) {
    return Style::errorColor(isDark(palette));
}

// A round keypad key: a digit on a tinted disc, or an icon without a disc.
class KeyButton final : public QAbstractButton {
public:
    KeyButton(const QString& text, bool isIcon, QWidget* parent)
        : QAbstractButton(parent)
        , m_isIcon(isIcon) {
        setText(text);
        setFixedSize(kKeyDiameter, kKeyDiameter);
        setFocusPolicy(Qt::NoFocus); // typed digits go to the screen, not to a focused key
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        const QColor page = pal.color(QPalette::Window);
        const QColor primary = primaryColor(pal);
        // Digit keys have a resting disc, blended 9% toward the primary colour on a light page and
        // 22% on a dark one. Icon keys start at 0, so they show a disc only while hovered or
        // pressed. Pressing adds 0.18, so a pressed digit on a light page blends 27% toward
        // primary.
        qreal tint = m_isIcon ? 0.0 : (isDark(pal) ? 0.22 : 0.09);
        if (isEnabled() && isDown())
            tint += 0.18;
        else if (isEnabled() && underMouse())
            tint += 0.08;
        if (tint > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(blend(page, primary, tint));
            painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
        }
        // Icon keys use ink blended 75% from the page toward the text colour, so they read softer
        // than digits. A disabled key blends that ink back to 35%.
        QColor ink = m_isIcon ? blend(page, pal.color(QPalette::WindowText), 0.75)
                              : pal.color(QPalette::WindowText);
        if (!isEnabled())
            ink = blend(page, ink, 0.35);
        painter.setPen(ink);
        // Digits twice the body size, following the font scale through the widget's font.
        painter.setFont(m_isIcon ? Icons::font(30) : Style::scaledFont(font(), 2.0));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_isIcon;
};

// The row of four dots: the first `filled` in the primary colour.
class PinDots final : public QWidget {
public:
    explicit PinDots(QWidget* parent)
        : QWidget(parent) {
        // The width fits kPinLength dots with 20 px gaps; for a length of 4 that is 4 × 16 + 3 ×
        // 20 = 124 px. The 20 px height holds a 14 px dot drawn at y 3.
        setFixedSize(AuthScreen::kPinLength * kDotDiameter + (AuthScreen::kPinLength - 1) * 20,
                     kDotDiameter + 4);
    }
    void setFilled(int filled) {
        // Repaints only when the count actually changes.
        if (filled == m_filled)
            return;
        m_filled = filled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        // On a dark page a dark accent and a grey disc look alike, so empty dots are rings.
        const bool dark = isDark(pal);
        const QColor empty = AppColors::inactiveFill(pal);
        for (int i = 0; i < AuthScreen::kPinLength; ++i) {
            // Dot i starts at i × 36 + 1 (one diameter plus one gap per step). It is 14 px wide,
            // so a 1.5 px ring stays inside its slot.
            const QRectF dot(i * (kDotDiameter + 20) + 1, 3, kDotDiameter - 2, kDotDiameter - 2);
            if (i < m_filled) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(primaryColor(pal));
            } else if (dark) {
                painter.setPen(QPen(empty, 1.5));
                painter.setBrush(Qt::NoBrush);
            } else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(empty);
            }
            painter.drawEllipse(dot);
        }
    }

private:
    int m_filled = 0;
};

// The red-framed box around the lockout text.
class LockoutBox final : public QWidget {
public:
    explicit LockoutBox(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = errorColor(palette());
        QColor fill = red;
        // The fill is the error red at low alpha, stronger on a dark page, under a 1.5 px red
        // border.
        fill.setAlphaF(isDark(palette()) ? 0.14 : 0.08);
        painter.setPen(QPen(red, 1.5));
        painter.setBrush(fill);
        // Half the pen width comes off each side, so the border is not clipped at the widget's
        // edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }
};

} // namespace

AuthScreen::AuthScreen(AuthService& auth, std::function<void()> onAuthenticated, QWidget* parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_onAuthenticated(std::move(onAuthenticated)) {
    setObjectName(QStringLiteral("authScreen"));
    // The window colour is painted behind the screen. Strong focus lets it take the keyboard, so
    // typed digits reach keyPressEvent.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    m_countdown = new QTimer(this);
    m_countdown->setObjectName(QStringLiteral("lockoutTimer"));
    // One tick per second; each tick lowers m_lockoutSeconds by one.
    m_countdown->setInterval(1000);
    connect(m_countdown, &QTimer::timeout, this, &AuthScreen::onCountdownTick);

    m_lockIcon = new QLabel(QString(QChar(kLockGlyph)), this);
    m_lockIcon->setObjectName(QStringLiteral("lockIcon"));
    m_lockIcon->setAlignment(Qt::AlignCenter);
    m_lockIcon->setFont(Icons::font(72));
    Icons::markDecorative(m_lockIcon);
    Style::setTone(m_lockIcon, "primary");

    m_title = new QLabel(QStringLiteral("Kavrel"), this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_title->setAlignment(Qt::AlignCenter);
    Style::setRole(m_title, Style::Role::authTitle);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    Style::setRole(m_message, Style::Role::authMessage);

    m_lockoutBox = new LockoutBox(this);
    m_lockoutBox->setObjectName(QStringLiteral("lockoutBox"));
    m_lockoutText = new QLabel(m_lockoutBox);
    m_lockoutText->setObjectName(QStringLiteral("lockoutLabel"));
    m_lockoutText->setAlignment(Qt::AlignCenter);
    Style::setRole(m_lockoutText, Style::Role::authLockout);
    auto* boxLayout = new QVBoxLayout(m_lockoutBox);
    boxLayout->setContentsMargins(20, 12, 20, 12);
    boxLayout->addWidget(m_lockoutText);

    m_dots = new PinDots(this);
    m_dots->setObjectName(QStringLiteral("pinDots"));

    m_biometricHint = new QLabel(AuthService::biometricReason(), this);
    m_biometricHint->setObjectName(QStringLiteral("biometricHint"));
    m_biometricHint->setAlignment(Qt::AlignCenter);
    Style::setRole(m_biometricHint, Style::Role::muted);
    QSizePolicy hintPolicy = m_biometricHint->sizePolicy();
    hintPolicy.setRetainSizeWhenHidden(true); // the keypad stays put while biometrics run
    m_biometricHint->setSizePolicy(hintPolicy);
    m_biometricHint->hide();

    // The keys' clicks are wired to enterDigit, tryBiometrics and removeLastDigit inside
    // buildKeypad.
    m_keypad = buildKeypad();

    // One centred column; the message slot is tall enough for the two-line lockout box, so
    // nothing below it moves when the states change.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(m_lockIcon, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* messageSlot = new QWidget(this);
    messageSlot->setFixedHeight(76);
    auto* messageLayout = new QVBoxLayout(messageSlot);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->addWidget(m_message);
    messageLayout->addWidget(m_lockoutBox, 0, Qt::AlignCenter);
    column->addWidget(messageSlot);
    column->addSpacing(16);
    column->addWidget(m_dots, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(m_biometricHint, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(m_keypad, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    outer->addLayout(column);
    outer->addStretch(1);

    // Opening: a running lockout shows its countdown; otherwise biometrics get one try, after
    // the caller has put the screen in place.
    const int remaining = m_auth.getRemainingLockoutSeconds();
    if (remaining > 0)
        startCountdown(remaining);
    else
        QMetaObject::invokeMethod(this, &AuthScreen::tryBiometrics, Qt::QueuedConnection);
    // Sets the first texts and dots. When a lockout runs, startCountdown has already refreshed, so
    // this call only repeats that.
    refresh();
}

AuthScreen::~AuthScreen() {
    // Cancels a biometric check still waiting. If that check resumes, runBiometrics finds its
    // QPointer empty and stops.
    if (m_biometricRunning)
        m_auth.cancelBiometric();
}

QWidget* AuthScreen::buildKeypad() {
    auto* keypad = new QWidget(this);
    keypad->setObjectName(QStringLiteral("keypad"));
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(14);

    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = new KeyButton(QString::number(digit), false, keypad);
        key->setObjectName(QStringLiteral("key_%1").arg(digit));
        connect(key, &QAbstractButton::clicked, this, [this, digit] { enterDigit(digit); });
        // Digits 1 to 9 fill rows 0 to 2 from left to right; for example, 7 goes to row 2, column
        // 0. 0 sits mid row 3, between the fingerprint and backspace keys.
        if (digit == 0)
            grid->addWidget(key, 3, 1);
        else
            grid->addWidget(key, (digit - 1) / 3, (digit - 1) % 3);
    }

    auto* fingerprint = new KeyButton(QString(QChar(kFingerprintGlyph)), true, keypad);
    fingerprint->setObjectName(QStringLiteral("fingerprintKey"));
    fingerprint->setToolTip(QStringLiteral("Biyometrik doğrulama"));
    fingerprint->setAccessibleName(fingerprint->toolTip());
    connect(fingerprint, &QAbstractButton::clicked, this, &AuthScreen::tryBiometrics);
    grid->addWidget(fingerprint, 3, 0);

    auto* backspace = new KeyButton(QString(QChar(kBackspaceGlyph)), true, keypad);
    backspace->setObjectName(QStringLiteral("backspaceKey"));
    backspace->setToolTip(QStringLiteral("Sil"));
    backspace->setAccessibleName(QStringLiteral("Son rakamı sil"));
    // Holding backspace repeats its clicks, removing one digit per repeat.
    backspace->setAutoRepeat(true);
    connect(backspace, &QAbstractButton::clicked, this, &AuthScreen::removeLastDigit);
    grid->addWidget(backspace, 3, 2);
    return keypad;
}

void AuthScreen::enterDigit(int digit) {
    // Ignores input once authenticated, during a lockout, or when the PIN is already full.
    if (m_authenticated || m_lockoutSeconds > 0 || m_digits.size() >= kPinLength)
        return;
    if (digit < 0 || digit > 9)
        return;
    m_digits.append(QChar(u'0' + digit));
    // Typing a new digit clears the wrong-PIN message.
    m_errorShown = false;
    if (m_digits.size() < kPinLength) {
        refresh();
        return;
    }

    // The PIN is verified only when the kPinLength-th digit arrives. refresh runs first, so the
    // last dot shows filled before succeed hands over.
    if (m_auth.verifyPinCode(m_digits)) {
        refresh();
        succeed();
        return;
    }
    // Refused, also when a lockout was running at the moment of entry.
    m_digits.clear();
    const int remaining = m_auth.getRemainingLockoutSeconds();
    // The service decides on lockouts. If one is running after the refusal, the countdown replaces
    // the message; otherwise the error text is shown.
    if (remaining > 0)
        startCountdown(remaining);
    else
        m_errorShown = true;
    refresh();
}

void AuthScreen::removeLastDigit() {
    if (m_authenticated || m_lockoutSeconds > 0 || m_digits.isEmpty())
        return;
    // Removes only the last digit and clears the error text, as typing does.
    m_digits.chop(1);
    m_errorShown = false;
    refresh();
}

void AuthScreen::tryBiometrics() {
    // Takes the slot form needed by the fingerprint key's clicked signal and by the queued call;
    // the returned task is not kept.
    runBiometrics();
}

QCoro::Task<> AuthScreen::runBiometrics() {
    // Will not start a second check while one runs, after success or during a lockout. A disabled
    // biometric setting ends it without any message.
    if (m_authenticated || m_lockoutSeconds > 0 || m_biometricRunning)
        co_return;
    if (!m_auth.isBiometricEnabled())
        co_return;
    // The screen may be destroyed during the await, for example by a PIN success whose callback
    // deletes it. self shows this before any member is touched.
    QPointer<AuthScreen> self(this);
    m_biometricRunning = true;
    m_biometricHint->show();
    const bool verified = co_await m_auth.authenticateBiometric();
    if (!self)
        co_return;
    m_biometricRunning = false;
    m_biometricHint->hide();
    // A refused or cancelled check only hides the hint; the PIN keypad stays usable.
    if (verified)
        succeed();
}

void AuthScreen::startCountdown(int seconds) {
    // Overwrites any running count with the value passed in.
    m_lockoutSeconds = seconds;
    m_countdown->start(); // restarts a running one
    refresh();
}

void AuthScreen::onCountdownTick() {
    // Counts down to 1, then stops. A 3-second lockout shows 3, 2, 1 and clears on the third tick,
    // about three seconds after it started.
    if (m_lockoutSeconds > 1) {
        --m_lockoutSeconds;
    } else {
        m_countdown->stop();
        m_lockoutSeconds = 0;
    }
    refresh();
}

void AuthScreen::succeed() {
    // Guards against a second success, such as biometrics completing after the PIN was accepted.
    if (m_authenticated)
        return;
    m_authenticated = true;
    m_countdown->stop();
    // Stops a biometric check still running after a PIN success.
    if (m_biometricRunning)
        m_auth.cancelBiometric();
    if (m_onAuthenticated)
        m_onAuthenticated(); // may delete this screen: nothing may follow
}

void AuthScreen::refresh() {
    const bool locked = m_lockoutSeconds > 0;
    // The lockout box and the message share one slot, with only one visible at a time.
    m_lockoutBox->setVisible(locked);
    m_message->setVisible(!locked);
    if (locked) {
        m_lockoutText->setText(QStringLiteral("Çok fazla hatalı giriş yapıldı!\nLütfen ") +
                               QString::number(m_lockoutSeconds) +
                               QStringLiteral(" saniye bekleyin."));
    } else if (m_errorShown) {
        m_message->setText(QStringLiteral("Hatalı PIN kodu, tekrar deneyin"));
    } else {
        m_message->setText(QStringLiteral("Lütfen 4 haneli PIN kodunuzu girin"));
    }
    // The danger tone follows only the error flag; an empty tone returns the message to its normal
    // look.
    Style::setTone(m_message, m_errorShown ? "danger" : "");
    // m_dots is always the PinDots built in the constructor, so the cast holds.
    static_cast<PinDots*>(m_dots)->setFilled(int(m_digits.size()));
    // Disables every key during a lockout. Keyboard digits are blocked separately by enterDigit's
    // own lockout check.
    m_keypad->setEnabled(!locked);
}

void AuthScreen::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Qt::Key_0 to Qt::Key_9 are consecutive codes, so subtracting gives the digit. Other keys go
    // on to QWidget.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        enterDigit(key - Qt::Key_0);
        return;
    }
    if (key == Qt::Key_Backspace) {
        removeLastDigit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AuthScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes focus each time the screen appears, since the keys never do, so typed digits arrive in
    // keyPressEvent.
    setFocus(Qt::OtherFocusReason);
}
