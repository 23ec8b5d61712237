#pragma once

#include <QAbstractButton>

// An on/off switch: a track with a round knob, filled with the highlight colour when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A row with a bold title, a muted subtitle under it and a switch at the right; clicking
// anywhere on the row flips the switch.
class SwitchRow : public QWidget {
    Q_OBJECT

public:
    SwitchRow(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return m_toggle; }
    bool isChecked() const;
    void setChecked(bool checked);

Q_SIGNALS:
    // The user flipped the switch.
    void toggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ToggleSwitch* m_toggle;
};
