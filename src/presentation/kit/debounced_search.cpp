/*
 * Routes typing, Enter and the clear button through one single-shot timer, whose running state is
 * what marks a search as pending. Whether it runs out or is flushed, _fire() reads the field at
 * that moment, so the callback gets the latest text.
 */
#include "presentation/kit/debounced_search.h"

#include "core/theme/app_tokens.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kelu {

DebouncedSearch::DebouncedSearch(const QString &hint, const QString &initial, std::function<void(QString)> onSearch,
                                 QWidget *parent)
    : QWidget(parent), _field(new QLineEdit(initial)), _clear(new QToolButton), _timer(new QTimer(this)),
      _onSearch(std::move(onSearch)) {
    setObjectName(QStringLiteral("debouncedSearch"));
    _field->setObjectName(QStringLiteral("searchField"));
    _field->setPlaceholderText(hint);
    _field->setClearButtonEnabled(false);
    _field->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    _clear->setObjectName(QStringLiteral("clearSearch"));
    _clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    _clear->setAutoRaise(true);
    // Hidden even when `initial` has text; the owner shows it through setShowsClear().
    _clear->setVisible(false);
    _timer->setSingleShot(true);
    _timer->setInterval(kDelayMs);
    connect(_timer, &QTimer::timeout, this, &DebouncedSearch::_fire);
    connect(_field, &QLineEdit::textEdited, this, [this] { _timer->start(); });
    connect(_field, &QLineEdit::returnPressed, this, &DebouncedSearch::flush);
    connect(_clear, &QToolButton::clicked, this, [this] {
        _field->clear();
        // textEdited reports user edits and not clear(), so the timer has to be started by hand.
        _timer->start();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::xxs);
    // No action of its own: Ctrl+F focuses the field and selects its text.
    row->addWidget(new DeskCommandScope(DeskCommand::search, {}, _field), 1);
    row->addWidget(_clear);
}

bool DebouncedSearch::pending() const { return _timer->isActive(); }

void DebouncedSearch::setShowsClear(bool shows) { _clear->setVisible(shows); }

void DebouncedSearch::flush() {
    // With nothing pending, Enter does not repeat the last search.
    if (!_timer->isActive()) return;
    // Stopped before firing, so the same edit is not searched a second time.
    _timer->stop();
    _fire();
}

void DebouncedSearch::_fire() {
    if (_onSearch) _onSearch(_field->text().trimmed());
}

}  // namespace kelu
