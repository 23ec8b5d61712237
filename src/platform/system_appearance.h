#pragma once

#include <QObject>

#include <memory>

class QWindow;

// The operating system's light/dark preference, which the "system" theme mode follows, and the
// window decoration that goes with it. Answers light when the preference cannot be read.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool prefersDark() const = 0;
    // Begins asking the system where the answer takes a round trip (the portal); until then,
    // and where nothing needs asking, prefersDark() gives what is already known.
    virtual void start() {}
    // Matches the native title bar to the preference where the window manager lets us (on
    // Windows the immersive dark mode attribute); elsewhere nothing.
    virtual void applyTitleBarTheme(QWindow* window) { Q_UNUSED(window); }

Q_SIGNALS:
    // The preference changed while running.
    void changed();
};

// The answer when nothing can be asked: always light.
class FixedSystemAppearance : public SystemAppearance {
    Q_OBJECT

public:
    explicit FixedSystemAppearance(bool dark = false, QObject* parent = nullptr)
        : SystemAppearance(parent)
        , m_dark(dark) {}
    bool prefersDark() const override { return m_dark; }
    void setPrefersDark(bool dark) {
        if (dark == m_dark)
            return;
        m_dark = dark;
        Q_EMIT changed();
    }

private:
    bool m_dark;
};
