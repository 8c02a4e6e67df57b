/*
 * Keeps a waiting page and a failure page, both built once in the constructor, in a stack that
 * later also takes the ready page. The show methods make their page current, and that current page
 * is the only record of the state, which preparing() and failed() read back. Retry just emits a
 * signal, while the exit button runs the action stored by the latest showError().
 */
#include "presentation/kit/gate_view.h"

#include "core/l10n/app_strings.h"
#include "presentation/navigation/busy_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

QString gateDetail(const QString &errorText) {
    // A text that starts with a line break has an empty first line, so the detail is empty and
    // showError() hides its label.
    const QString line = errorText.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (line.size() <= GateView::kDetailLength) return line;
    // The mark comes on top of the limit: a line of 200 characters becomes 160 plus one, 161 in
    // all.
    return line.left(GateView::kDetailLength) + QChar(0x2026);
}

GateView::GateView(const QString &preparingText, QWidget *parent)
    : QWidget(parent), _stack(new QStackedWidget), _preparingPage(new QWidget),
      _preparingText(new QLabel(preparingText)), _errorPage(new QWidget), _errorText(new QLabel),
      _detail(new QLabel), _retry(new QPushButton(AppStrings::retry())), _exit(new QPushButton) {
    setObjectName(QStringLiteral("gateView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_stack);

    auto *preparing = new QVBoxLayout(_preparingPage);
    preparing->addStretch();
    preparing->addWidget(new BusySpinner(40), 0, Qt::AlignCenter);
    _preparingText->setObjectName(QStringLiteral("secondaryText"));
    _preparingText->setAlignment(Qt::AlignCenter);
    preparing->addWidget(_preparingText);
    preparing->addStretch();

    auto *error = new QVBoxLayout(_errorPage);
    error->addStretch();
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(56, 56));
    error->addWidget(icon, 0, Qt::AlignCenter);
    _errorText->setObjectName(QStringLiteral("gateError"));
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setWordWrap(true);
    error->addWidget(_errorText);
    _detail->setObjectName(QStringLiteral("gateDetail"));
    _detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Keeps technical text in its own reading order when the interface runs right to left.
    _detail->setLayoutDirection(Qt::LeftToRight);
    _detail->setAlignment(Qt::AlignCenter);
    QFont detailFont(QStringLiteral("Poppins"));
    detailFont.setPointSize(12);
    _detail->setFont(detailFont);
    error->addWidget(_detail);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    _retry->setObjectName(QStringLiteral("gateRetry"));
    _retry->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    _exit->setObjectName(QStringLiteral("gateExit"));
    _exit->setProperty("role", QStringLiteral("outlined"));
    buttons->addWidget(_retry);
    buttons->addWidget(_exit);
    buttons->addStretch();
    error->addLayout(buttons);
    error->addStretch();

    connect(_retry, &QPushButton::clicked, this, &GateView::retryRequested);
    // The action is looked up at the click, so this one connection serves every later showError().
    // The test is needed because calling an empty std::function throws.
    connect(_exit, &QPushButton::clicked, this, [this] {
        if (_exitAction) _exitAction();
    });
    // Added first, which makes it the page a new view shows, as QStackedWidget makes its first
    // page current.
    _stack->addWidget(_preparingPage);
    _stack->addWidget(_errorPage);
}

void GateView::showPreparing() { _stack->setCurrentWidget(_preparingPage); }

void GateView::showError(const QString &text, const QString &detail, const QString &exitText,
                         std::function<void()> exit) {
    _errorText->setText(text);
    _detail->setText(detail);
    _detail->setVisible(!detail.isEmpty());
    _exit->setText(exitText);
    _exit->setVisible(!exitText.isEmpty());
    _exitAction = std::move(exit);
    _stack->setCurrentWidget(_errorPage);
}

// The previous ready page is deleted here, so each call needs a different page. removeWidget()
// only takes it out of the stack; deleteLater() then waits for the event loop, so the call may
// come from the old page's own signal.
void GateView::showReady(QWidget *page) {
    if (_ready) {
        _stack->removeWidget(_ready);
        _ready->deleteLater();
    }
    _ready = page;
    _stack->addWidget(page);
    _stack->setCurrentWidget(page);
}

bool GateView::preparing() const { return _stack->currentWidget() == _preparingPage; }
bool GateView::failed() const { return _stack->currentWidget() == _errorPage; }

}  // namespace kelu
