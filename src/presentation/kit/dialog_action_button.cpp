#include "presentation/kit/dialog_action_button.h"

#include "core/l10n/app_strings.h"
#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "presentation/navigation/busy_spinner.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace kelu {

namespace {
// Between the icon and its label.
constexpr int kIconGap = 8;
}  // namespace

DialogActionButton::DialogActionButton(const QString &label, std::function<void()> onPressed,
                                       DialogActionKind kind, const QIcon &icon, bool busy,
                                       QWidget *parent)
    : QPushButton(busy ? QString() : label, parent), _kind(kind), _label(label), _busy(busy),
      _onPressed(std::move(onPressed)) {
    setObjectName(QStringLiteral("dialogAction"));
    // Enter in a dialog's field submits through the field alone; an auto-default button would
    // be pressed by the same key as well.
    setAutoDefault(false);
    setToolTip(label);
    if (!busy) setIcon(icon);
    setMinimumHeight(kMinHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEnabled(!_busy && _onPressed);
    if (_busy) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        _spinner = new BusySpinner(18);
        layout->addWidget(_spinner, 0, Qt::AlignCenter);
    }
    connect(this, &QPushButton::clicked, this, [this] {
        if (!_busy && _onPressed) _onPressed();
    });
    _restyle();
}

void DialogActionButton::keyPressEvent(QKeyEvent *event) {
    // A button reached with Tab is pressed with Enter as with Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (isEnabled()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QSize DialogActionButton::sizeHint() const {
    QSize hint = QPushButton::sizeHint();
    if (icon().isNull() || text().isEmpty()) return hint;
    // The plain measure counts the label in the widget's font and 4 px to the icon; the paint
    // below draws it bold, with its slack, kIconGap away.
    QFont bold = font();
    bold.setBold(true);
    const int drawn = QFontMetrics(bold).horizontalAdvance(text()) + 4 + kIconGap;
    const int measured = fontMetrics().horizontalAdvance(text()) + 4;
    hint.rwidth() += std::max(0, drawn - measured);
    return hint;
}

void DialogActionButton::paintEvent(QPaintEvent *event) {
    if (icon().isNull() || text().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    const QIcon glyph = option.icon;
    const QSize glyphSize = option.iconSize;
    option.text.clear();
    option.icon = QIcon();
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);

    // The label is bold as the style sheet says; measured and drawn in that font.
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QFontMetrics metrics(bold);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A little slack: shaped text can measure a pixel short of what it draws.
    const int natural = metrics.horizontalAdvance(label) + 4;
    const int room = area.width() - glyphSize.width() - kIconGap;
    const int textWidth = std::min(natural, room);
    const int total = glyphSize.width() + kIconGap + textWidth;
    const int left = area.left() + std::max(0, (area.width() - total) / 2);
    // The icon leads the label: on its left in a left-to-right layout, on its right otherwise.
    const bool ltr = layoutDirection() == Qt::LeftToRight;
    const QRect glyphRect(ltr ? left : left + textWidth + kIconGap, area.center().y() - glyphSize.height() / 2 + 1,
                          glyphSize.width(), glyphSize.height());
    const QRect textRect(ltr ? left + glyphSize.width() + kIconGap : left, area.top(), textWidth, area.height());
    glyph.paint(&painter, glyphRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                     natural <= room ? label : metrics.elidedText(label, Qt::ElideRight, textWidth));
}

void DialogActionButton::setBusy(bool busy) {
    if (busy == _busy) return;
    _busy = busy;
    if (!_spinner) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        _spinner = new BusySpinner(18);
        layout->addWidget(_spinner, 0, Qt::AlignCenter);
    }
    _spinner->setVisible(busy);
    setText(busy ? QString() : _label);
    _restyle();
}

DialogActionButton *DialogActionButton::cancel(const QString &label, std::function<void()> onPressed,
                                               std::optional<int> result) {
    auto *button = new DialogActionButton(label.isEmpty() ? AppStrings::cancel() : label, {},
                                          DialogActionKind::cancel);
    if (onPressed) {
        button->_onPressed = std::move(onPressed);
    } else {
        button->_onPressed = [button, result] {
            auto *dialog = qobject_cast<QDialog *>(button->window());
            if (!dialog) return;
            if (result) {
                dialog->done(*result);
            } else {
                dialog->reject();
            }
        };
    }
    button->setEnabled(true);
    return button;
}

std::optional<QColor> DialogActionButton::colourOf(DialogActionKind kind) {
    switch (kind) {
    case DialogActionKind::primary: return AppColor::primary;
    case DialogActionKind::success: return AppColor::successStrong;
    case DialogActionKind::destructive: return AppColor::error;
    case DialogActionKind::warning: return AppColor::amber;
    case DialogActionKind::cancel:
    case DialogActionKind::neutral: break;
    }
    return std::nullopt;
}

bool DialogActionButton::filled() const { return colourOf(_kind).has_value(); }

std::optional<QColor> DialogActionButton::fill() const {
    std::optional<QColor> colour = colourOf(_kind);
    if (colour && !isEnabled()) colour->setAlphaF(0.45);
    return colour;
}

void DialogActionButton::_restyle() {
    // The sheet fills the button in its kind's colour (white reads on every fill but amber, which
    // carries ink) or outlines it, and rings it in the text colour when it has the keyboard's focus.
    QString fill = QStringLiteral("none");
    switch (_kind) {
    case DialogActionKind::primary: fill = QStringLiteral("primary"); break;
    case DialogActionKind::success: fill = QStringLiteral("success"); break;
    case DialogActionKind::destructive: fill = QStringLiteral("error"); break;
    case DialogActionKind::warning: fill = QStringLiteral("amber"); break;
    case DialogActionKind::cancel:
    case DialogActionKind::neutral: break;
    }
    AppStyle::mark(this, "fill", fill);
}

}  // namespace kelu
