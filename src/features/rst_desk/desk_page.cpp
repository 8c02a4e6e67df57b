/*
 * Turns a desk screen's declaration into the state views of the page kit and connects retry and
 * load counting to them. The constructor builds the loading, empty and failure views once and
 * hands them to the base, which then switches between them as loads run. A screen calls setBar()
 * and sets its content and loader after this constructor.
 */
#include "features/rst_desk/desk_page.h"

#include "features/rst_desk/rst_desk_parts.h"

#include "core/i18n/current_language_code.h"
#include "core/l10n/lan_strings.h"
#include "core/theme/app_colors.h"
#include "rst_kit/rst_big_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Passes on the fields that the base needs; the rest of the declaration is used by the DeskPage
// constructor.
PageDecl deskPageDecl(const DeskPageDecl &decl) {
    PageDecl page;
    page.objectName = decl.objectName;
    page.loadFailedText = decl.loadFailedText;
    page.bare = true;
    return page;
}

}  // namespace

DeskPageDecl deskListDecl(const QString &objectName, const QString &prefix, const QString &emptyText,
                          const QString &failureTitle) {
    DeskPageDecl decl;
    decl.objectName = objectName;
    decl.emptyText = emptyText;
    // With the prefix "dlv" the names become dlvEmpty, dlvFailure and dlvRetry.
    decl.emptyName = prefix + QStringLiteral("Empty");
    decl.failureName = prefix + QStringLiteral("Failure");
    decl.failureIcon = RstIcon::cancel;
    decl.failureColour = AppColor::error;
    decl.failureTitle = failureTitle;
    decl.retryText = LanStrings::of(currentLanguageCode())[QStringLiteral("dlv_retry")];
    decl.retryName = prefix + QStringLiteral("Retry");
    decl.failureText = deskFailureText;
    return decl;
}

DeskPage::DeskPage(DeskPageDecl decl, QWidget *parent) : Page(deskPageDecl(decl), std::nullopt, parent) {
    PageStateViews views;
    // Loading: the running bar along the top, nothing under it.
    auto *loading = new QWidget;
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(deskProgress());
    column->addStretch(1);
    views.loading = loading;

    if (!decl.emptyText.isEmpty()) {
        _emptyLabel = deskCentred(decl.emptyText);
        _emptyLabel->setObjectName(decl.emptyName);
        views.empty = _emptyLabel;
    }

    QAbstractButton *retry = decl.retryButton;
    // A button brought by the screen keeps its own text and name; retryText and retryName are then
    // unused.
    if (retry) {
        connect(retry, &QAbstractButton::clicked, this, [this] { refresh(); });
    } else {
        retry = deskButton(decl.retryText, [this] { refresh(); }, RstIcon::sync);
        retry->setObjectName(decl.retryName);
    }
    _failure = deskFailurePanel(decl.failureName, decl.failureIcon, decl.failureColour, decl.failureTitle, &_failureLabel, retry);
    views.error = _failure;
    // Runs at each failure, long after the constructor, so it takes the text function out of the
    // declaration and keeps it. This move must come after the last use of failureText.
    views.showError = [this, text = std::move(decl.failureText)](std::exception_ptr error, const QString &kit) {
        _failureLabel->setText(text ? text(error, kit) : kit);
    };
    setStateViews(std::move(views));
    connect(this, &Page::loadEnded, this, [this] {
        // Counted before the signal, so a slot that asks loads() already gets the new number.
        ++_loads;
        emit loaded();
    });
}

void DeskPage::setBar(QWidget *bar) { top()->addWidget(bar); }

}  // namespace kelu
