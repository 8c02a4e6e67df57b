/*
 * Turns the body of a refused sign-in into rows and asks whether to end the sessions they
 * describe. askSessionTakeOver() is the way in: conflictRows() reads the JSON leniently, the
 * dialog lays out one line per row, and the modal result becomes a bool. Malformed or absent data
 * costs rows or texts, not the question itself.
 */
#include "features/sign_in/session_conflict_dialog.h"

#include "core/l10n/home_texts.h"
#include "core/l10n/sign_in_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/auth_icons.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/modal_result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace kelu {

namespace {

// A field as text: strings as they are, numbers and other values in their JSON form; none for
// null, a missing key or an empty text.
QString textOf(const Json &item, const char *key) {
    const Json &value = jsonField(item, key);
    if (value.is_null()) return {};
    // dump() on a string would keep the JSON quotes, so strings are taken out directly; the number
    // 7 gives "7" and true gives "true".
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

AuthIcon iconOf(ConflictSessionKind kind) {
    switch (kind) {
    case ConflictSessionKind::web: return AuthIcon::computer;
    case ConflictSessionKind::pos: return AuthIcon::till;
    case ConflictSessionKind::other: return AuthIcon::phone;
    }
    // Reached only by a value outside the enumeration; with no default in the switch, compilers
    // can warn about a kind left out.
    return AuthIcon::phone;
}

}  // namespace

// Rows keep the order of the sessions array. No body, or a body whose sessions field is no array,
// gives an empty list, and entries that are not objects are skipped.
std::vector<ConflictSessionRow> conflictRows(const std::optional<Json> &body) {
    std::vector<ConflictSessionRow> rows;
    if (!body) return rows;
    const Json &sessions = jsonField(*body, "sessions");
    if (!sessions.is_array()) return rows;
    for (const Json &item : sessions) {
        if (!item.is_object()) continue;
        ConflictSessionRow row;
        const QString kind = textOf(item, "kind");
        // An unfamiliar or missing kind counts as other, so a new kind from the server still gets
        // a row, with the phone icon.
        row.kind = kind == QStringLiteral("web") ? ConflictSessionKind::web
                   : kind == QStringLiteral("pos") ? ConflictSessionKind::pos
                                                   : ConflictSessionKind::other;
        row.title = textOf(item, "kind_label");
        const QString device = textOf(item, "device");
        // The dash appears only with a device: "Web" and "Office" give "Web — Office", while "Web"
        // alone stays as it is.
        if (!device.isEmpty()) row.title += QStringLiteral(" — ") + device;
        QStringList detail;
        const QString ip = textOf(item, "ip");
        if (!ip.isEmpty()) detail << QStringLiteral("IP: ") + ip;
        const QString last = textOf(item, "last_at");
        if (!last.isEmpty()) detail << last;
        // join() puts the dot only between two parts, so an address or a time alone carries no
        // separator.
        row.detail = detail.join(QStringLiteral(" · "));
        rows.push_back(std::move(row));
    }
    return rows;
}

SessionConflictDialog::SessionConflictDialog(const std::vector<ConflictSessionRow> &rows, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("sessionConflictDialog"));
    setWindowTitle(SignInTexts::sessionConflictTitle());
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    auto *headingRow = new QHBoxLayout;
    auto *devices = new QLabel;
    devices->setPixmap(authIcon(AuthIcon::computer, 24, AppColor::amber));
    headingRow->addWidget(devices);
    auto *heading = new QLabel(SignInTexts::sessionConflictTitle());
    heading->setObjectName(QStringLiteral("conflictTitle"));
    AppStyle::setLook(heading, {.size = TextSize::heading, .weight = TextWeight::bold});
    headingRow->addWidget(heading, 1);
    layout->addLayout(headingRow);
    auto *body = new QLabel(SignInTexts::sessionConflictBody());
    body->setWordWrap(true);
    layout->addWidget(body);
    for (const ConflictSessionRow &row : rows) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("conflictSession"));
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("sessionIcon"));
        icon->setProperty("kind", int(row.kind));
        icon->setPixmap(authIcon(iconOf(row.kind), 24, AppColor::primary));
        h->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(row.title);
        title->setObjectName(QStringLiteral("sessionTitle"));
        AppStyle::setWeight(title, TextWeight::bold);
        texts->addWidget(title);
        auto *detail = new QLabel(row.detail);
        detail->setObjectName(QStringLiteral("sessionDetail"));
        detail->setLayoutDirection(Qt::LeftToRight);
        detail->setAlignment(Qt::AlignLeft);
        AppStyle::setLook(detail, {.size = TextSize::caption, .tone = TextTone::secondary});
        // An empty detail is hidden so that it leaves no blank line under the title.
        detail->setVisible(!row.detail.isEmpty());
        texts->addWidget(detail);
        h->addLayout(texts, 1);
        layout->addWidget(line);
    }
    _no = DialogActionButton::cancel(HomeTexts::no(), {}, QDialog::Rejected);
    _yes = new DialogActionButton(HomeTexts::yes(), [this] { accept(); }, DialogActionKind::warning);
    layout->addWidget(new DialogActionsRow({_no, _yes}));
}

// The context is read only before the co_await, so the coroutine does not touch it again once the
// dialog is open.
QCoro::Task<bool> askSessionTakeOver(QWidget *context, std::optional<Json> body) {
    const std::vector<ConflictSessionRow> rows = conflictRows(body);
    auto *dialog = new SessionConflictDialog(rows, context ? context->window() : nullptr);
    const int result = co_await runModal(dialog);
    // Only Accepted counts as yes; Escape or closing the window ends a QDialog with Rejected and
    // so means no.
    co_return result == QDialog::Accepted;
}

}  // namespace kelu
