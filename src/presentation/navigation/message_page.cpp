/*
 * Lays out centred labels and an optional button in one column, kept in the middle by equal
 * stretches above and below. Title and body are made in the initializer list; notice and button
 * are created only when their texts are not empty.
 */
#include "presentation/navigation/message_page.h"

#include "core/theme/app_tokens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

QLabel *centredLabel(const QString &text, const char *role, const char *name) {
    // Made without a parent; adding the label to the page's layout gives it one, and with it an
    // owner.
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (role) label->setProperty("role", QString::fromLatin1(role));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

MessagePage::MessagePage(MessagePageContent content, QWidget *parent)
    : QWidget(parent),
      _title(centredLabel(content.title, "dialogTitle", "title")),
      _body(centredLabel(content.body, content.error ? "dialogBody" : "secondary", "body")) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xxl);
    column->setSpacing(AppSpace::m);
    column->addStretch(1);
    if (!content.notice.isEmpty()) {
        _notice = centredLabel(content.notice, "dialogBody", "notice");
        column->addWidget(_notice);
        column->addSpacing(AppSpace::m);
    }
    column->addWidget(_title);
    column->addWidget(_body);
    if (!content.actionText.isEmpty()) {
        _action = new QPushButton(content.actionText);
        _action->setObjectName(QStringLiteral("action"));
        _action->setMinimumWidth(160);
        // An empty std::function is not connected, since calling it would throw. Passing the page
        // as context ends the connection with the page.
        if (content.action) connect(_action, &QPushButton::clicked, this, content.action);
        column->addSpacing(AppSpace::s);
        column->addWidget(_action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

}  // namespace kelu
