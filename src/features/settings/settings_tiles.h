// The small parts every section of the device settings is made of: SettingsCard (a titled,
// bordered box with a divider between its rows), SettingsTile (title, subtitle, trailing part,
// tap action), SettingsSwitchTile, SettingsReadOnlyTile (a value with a lock, "—" when empty),
// SegmentedToggle (options side by side, the current one in the brand colour), CountBadge (green
// below 1, amber from 1) and FallbackBanner (the amber "showing the last saved version" box).
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QTimer;

namespace kelu {

class SettingsCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    SettingsCard(const QString &title, const std::vector<QWidget *> &children,
                 std::function<void()> onTitleLongPress = {}, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return _title; }
    // What a long press on the title does (as the press would).
    void longPressTitle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *_title;
    QTimer *_press = nullptr;
    std::function<void()> _onLongPress;
};

class SettingsTile : public QWidget {
    Q_OBJECT
public:
    SettingsTile(const QString &title, const QString &subtitle = {}, QWidget *trailing = nullptr,
                 std::function<void()> onTap = {}, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return _title; }
    QLabel *subtitleLabel() const { return _subtitle; }  // null without a subtitle
    QWidget *trailing() const { return _trailing; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *_title;
    QLabel *_subtitle = nullptr;
    QWidget *_trailing;
    std::function<void()> _onTap;
};

class SettingsSwitchTile : public SettingsTile {
    Q_OBJECT
public:
    SettingsSwitchTile(const QString &title, bool value, std::function<void(bool)> onChange,
                       QWidget *parent = nullptr);
    QCheckBox *toggle() const { return _switch; }

private:
    QCheckBox *_switch;
};

class SettingsReadOnlyTile : public SettingsTile {
    Q_OBJECT
public:
    static constexpr int kValueMaxWidth = 200;
    SettingsReadOnlyTile(const QString &title, const QString &value, bool leftToRight,
                         QWidget *parent = nullptr);
    QLabel *valueLabel() const { return _value; }

private:
    QLabel *_value;
};

class SegmentedToggle : public QFrame {
    Q_OBJECT
public:
    struct Option {
        QString label;
        int value = 0;
    };
    SegmentedToggle(std::vector<Option> options, int current, std::function<void(int)> onChange,
                    QWidget *parent = nullptr);
    int current() const { return _current; }
    QPushButton *button(int index) const { return _buttons.at(std::size_t(index)); }

private:
    std::vector<QPushButton *> _buttons;
    int _current;
};

class CountBadge : public QLabel {
    Q_OBJECT
public:
    explicit CountBadge(int value, QWidget *parent = nullptr);
    QColor colour() const { return _colour; }

private:
    QColor _colour;
};

class FallbackBanner : public QFrame {
    Q_OBJECT
public:
    explicit FallbackBanner(QWidget *parent = nullptr);
};

// A thin line between rows.
QFrame *settingsDivider();

}  // namespace kelu
