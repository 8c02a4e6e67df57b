/*
 * Provides the building blocks the settings sections are put together from: a titled card stacks
 * rows with dividers between them, and a row sets its texts beside one trailing widget. The switch
 * and read-only rows are the plain row with a ready-made trailing widget. Values go in through the
 * constructors and choices come out through callbacks; the widgets save nothing themselves, so the
 * owner applies a change and builds them anew to show the new state. Callbacks may be empty and
 * are tested before they are called.
 */
#include "features/settings/settings_tiles.h"

#include "core/l10n/settings_texts.h"
#include "core/theme/app_tokens.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "features/settings/lock_mark.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

// NoFrame keeps QFrame from drawing a line of its own; the look hangs on the "divider" role.
QFrame *settingsDivider() {
    auto *line = new QFrame;
    line->setProperty("role", QStringLiteral("divider"));
    line->setFrameShape(QFrame::NoFrame);
    return line;
}

// ---- SettingsCard ---------------------------------------------------------------------------

SettingsCard::SettingsCard(const QString &title, const std::vector<QWidget *> &children,
                           std::function<void()> onTitleLongPress, QWidget *parent)
    : QWidget(parent), _title(new QLabel(title)), _onLongPress(std::move(onTitleLongPress)) {
    setObjectName(QStringLiteral("settingsCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::xs);
    _title->setObjectName(QStringLiteral("settingsCardTitle"));
    _title->setProperty("role", QStringLiteral("secondary"));
    QFont font = _title->font();
    font.setBold(true);
    _title->setFont(font);
    _title->setContentsMargins(AppSpace::xxs, 0, AppSpace::xxs, 0);
    layout->addWidget(_title);
    // The timer and the event filter exist only for a card with a long-press handler; for other
    // cards `_press` has to stay null, which eventFilter() relies on.
    if (_onLongPress) {
        _press = new QTimer(this);
        // Single shot: one press held long enough fires once, however long it is held after that.
        _press->setSingleShot(true);
        _press->setInterval(kLongPressMs);
        connect(_press, &QTimer::timeout, this, [this] { longPressTitle(); });
        _title->installEventFilter(this);
    }

    auto *box = new QFrame;
    box->setProperty("role", QStringLiteral("card"));
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The divider goes before each row but the first, so three rows get two dividers and none
        // sits at the card's edge.
        if (i > 0) rows->addWidget(settingsDivider());
        rows->addWidget(children[i]);
    }
    layout->addWidget(box);
}

// Can be called directly as well as by the timer, hence the test for a card built without a
// handler.
void SettingsCard::longPressTitle() {
    if (_onLongPress) _onLongPress();
}

// A press on the title starts the countdown; letting go or leaving the title before kLongPressMs
// has passed stops it, so a short click does nothing. The event is only observed: the base class's
// result is returned and the label still gets it.
bool SettingsCard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _title && _press) {
        if (event->type() == QEvent::MouseButtonPress) _press->start();
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave) _press->stop();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- SettingsTile ---------------------------------------------------------------------------

SettingsTile::SettingsTile(const QString &title, const QString &subtitle, QWidget *trailing,
                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), _title(new QLabel(title)), _trailing(trailing), _onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("settingsTile"));
    setMinimumHeight(56);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::s);
    layout->setSpacing(AppSpace::m);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    _title->setWordWrap(true);
    texts->addWidget(_title);
    // An empty subtitle gets no label at all, so the title alone is centred in the row with no gap
    // below it.
    if (!subtitle.isEmpty()) {
        _subtitle = new QLabel(subtitle);
        _subtitle->setProperty("role", QStringLiteral("secondary"));
        QFont small = _subtitle->font();
        small.setPixelSize(AppTokens::px(TextSize::caption));
        _subtitle->setFont(small);
        _subtitle->setWordWrap(true);
        texts->addWidget(_subtitle);
    }
    // The stretch of 1 hands all spare width to the texts, which pushes the trailing widget to the
    // far end of the row.
    layout->addLayout(texts, 1);
    if (_trailing) layout->addWidget(_trailing, 0, Qt::AlignVCenter);
    if (_onTap) setCursor(Qt::PointingHandCursor);
}

void SettingsTile::tap() {
    if (_onTap) _onTap();
}

// The tap counts on release and only inside the row, so a person can drag off to cancel it. The
// base handler still runs afterwards, so the callback must not delete the tile on the spot; a
// redraw it causes has to come later.
void SettingsTile::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
    QWidget::mouseReleaseEvent(event);
}

// ---- SettingsSwitchTile ---------------------------------------------------------------------

namespace {

QCheckBox *makeSwitch(bool value) {
    auto *box = new QCheckBox;
    box->setProperty("role", QStringLiteral("switch"));
    // Set before the constructor below connects to toggled, so the starting value isn't reported
    // as a change.
    box->setChecked(value);
    return box;
}

}  // namespace

SettingsSwitchTile::SettingsSwitchTile(const QString &title, bool value, std::function<void(bool)> onChange,
                                       QWidget *parent)
    : SettingsTile(title, {}, makeSwitch(value), [onChange, value] {
          // A tap on the row beside the switch reports the opposite of the value the tile was
          // built with and leaves the check box as it is. This holds only if the tile is rebuilt
          // after a change: until then, a tile built with false reports true on every tap.
          if (onChange) onChange(!value);
      }, parent),
      _switch(static_cast<QCheckBox *>(trailing())) {
    // A click on the check box itself is handled there and doesn't reach the row's tap, so one
    // click gives one report.
    connect(_switch, &QCheckBox::toggled, this, [onChange](bool on) {
        if (onChange) onChange(on);
    });
}

// ---- SettingsReadOnlyTile -------------------------------------------------------------------

namespace {

QWidget *readOnlyValue(const QString &value, bool leftToRight) {
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::xs);
    auto *text = new QLabel(value.isEmpty() ? QStringLiteral("—") : value);
    // SettingsReadOnlyTile finds the label by this name; a change made in only one of the two
    // places leaves its `_value` null.
    text->setObjectName(QStringLiteral("readOnlyValue"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setMaximumWidth(SettingsReadOnlyTile::kValueMaxWidth);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (leftToRight) text->setLayoutDirection(Qt::LeftToRight);
    // U+2066 and U+2069 isolate the value as a left-to-right run, so that "16%" keeps its order in
    // a right-to-left interface. The dash for an empty value needs no isolating.
    if (leftToRight && !value.isEmpty()) text->setText(QChar(0x2066) + value + QChar(0x2069));
    row->addWidget(text);
    row->addWidget(lockMark(AppColors::paletteOf(holder).textMuted, 11));
    return holder;
}

}  // namespace

SettingsReadOnlyTile::SettingsReadOnlyTile(const QString &title, const QString &value, bool leftToRight,
                                           QWidget *parent)
    : SettingsTile(title, {}, readOnlyValue(value, leftToRight), {}, parent),
      _value(trailing()->findChild<QLabel *>(QStringLiteral("readOnlyValue"))) {}

// ---- SegmentedToggle ------------------------------------------------------------------------

SegmentedToggle::SegmentedToggle(std::vector<Option> options, int current, std::function<void(int)> onChange,
                                 QWidget *parent)
    : QFrame(parent), _current(current) {
    setObjectName(QStringLiteral("segmentedToggle"));
    // The screens name each toggle after its setting; the look goes with the role.
    setProperty("role", QStringLiteral("segmented"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::hairPlus, AppSpace::hairPlus, AppSpace::hairPlus, AppSpace::hairPlus);
    row->setSpacing(AppSpace::hair);
    for (const Option &option : options) {
        auto *button = new QPushButton(option.label);
        // A current value that matches no option leaves every button unselected.
        const bool selected = option.value == current;
        button->setCheckable(true);
        button->setChecked(selected);
        button->setProperty("selected", selected);
        // Copied out because `options` is gone once the constructor returns, while the click
        // handler lives on.
        const int value = option.value;
        // Reports each click, also one on the option already selected, and leaves `_current`
        // unchanged.
        connect(button, &QPushButton::clicked, this, [onChange, value] {
            if (onChange) onChange(value);
        });
        _buttons.push_back(button);
        row->addWidget(button);
    }
}

// ---- CountBadge -----------------------------------------------------------------------------

CountBadge::CountBadge(int value, QWidget *parent)
    : QLabel(QString::number(value), parent), _colour(value < 1 ? AppColor::success : AppColor::amber) {
    setObjectName(QStringLiteral("countBadge"));
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(32);
    // Green when nothing waits, amber otherwise: the fill's tint under the palette's text of it.
    setProperty("role", QStringLiteral("settingsCount"));
    // Must keep the same threshold as `_colour` above: 0 counts as nothing waiting, 1 and more as
    // waiting.
    setProperty("waiting", value >= 1);
}

// ---- FallbackBanner -------------------------------------------------------------------------

FallbackBanner::FallbackBanner(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("fallbackBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
    // The label keeps the wording it gets here, so after a change of language the banner has to be
    // built again.
    auto *text = new QLabel(SettingsTexts::settingsUpdateFailed());
    text->setWordWrap(true);
    row->addWidget(text, 1);
}

}  // namespace kelu
