// RstNumpad: the numeric keypad of the restaurant screens. Always left to right, whatever the
// screen's direction: three quarters of the width hold 1 2 3, 4 5 6, 7 8 9 and "C" 0 ".", the last
// quarter one tall backspace key. It holds no value: "C" calls the clear action, the backspace
// key the backspace action, every other key the key action with its label; the caller applies the
// keys to its amount text (applyNumKey).
#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

namespace kelu {

// One key: a rounded tile with a bold label, or the backspace mark.
class RstNumKey : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { plain, clear, backspace };
    RstNumKey(const QString &label, Kind kind, int height, QWidget *parent = nullptr);
    Kind kind() const { return _kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind _kind;
    int _height;
};

class RstNumpad : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    RstNumpad(std::function<void(const QString &)> onKey, std::function<void()> onBackspace,
              std::function<void()> onClear, int keyHeight = 58, QWidget *parent = nullptr);

    // The key with this label ("0" to "9", ".", "C" or "⌫").
    RstNumKey *key(const QString &label) const;
};

}  // namespace kelu
