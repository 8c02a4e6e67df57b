/*
 * Draws an error box for a form and keeps a form's single box matched to an optional message. The
 * constructor paints the icon once, for the pixel ratio the widget has at that moment, and puts it
 * beside a wrapping label. follow() does not rewrite a box's text: when the message differs from
 * the label's own text, it drops the whole box and builds another.
 */
#include "features/sign_in/inline_message.h"

#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace kelu {

namespace {

// An outlined circle with an exclamation mark, in the error red.
QPixmap errorIcon(int side, qreal ratio) {
    // The pixmap is sized in device pixels while painting stays in logical ones: side 20 at ratio
    // 1.5 gives 30 x 30 pixels, still drawn on a 20 x 20 grid.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(AppColor::error, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    painter.drawLine(QPointF(side / 2.0, side * 0.28), QPointF(side / 2.0, side * 0.58));
    painter.drawPoint(QPointF(side / 2.0, side * 0.74));
    return pixmap;
}

}  // namespace

InlineMessage::InlineMessage(const QString &message, QWidget *parent)
    : QFrame(parent), _icon(new QLabel), _label(new QLabel(message)) {
    setObjectName(QStringLiteral("inlineMessage"));
    setProperty("role", QStringLiteral("signInMessage"));
    _icon->setPixmap(errorIcon(20, devicePixelRatioF()));
    _icon->setAlignment(Qt::AlignTop);
    _label->setWordWrap(true);
    _label->setProperty("role", QStringLiteral("signInError"));
    AppStyle::setWeight(_label, TextWeight::semibold);
    // Plain text keeps a message that contains markup from being rendered as rich text.
    _label->setTextFormat(Qt::PlainText);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
    row->setSpacing(AppSpace::s);
    row->addWidget(_icon, 0, Qt::AlignTop);
    row->addWidget(_label, 1);
}

QString InlineMessage::text() const { return _label->text(); }

void InlineMessage::follow(QBoxLayout *slot, InlineMessage *&box, const std::optional<QString> &message) {
    if (box && (!message || box->text() != *message)) {
        // deleteLater() acts only once control is back in the event loop, so the old box is hidden
        // first or it would show beside its successor.
        box->hide();
        box->deleteLater();
        box = nullptr;
    }
    if (message && !box) {
        box = new InlineMessage(*message);
        slot->addWidget(box);
    }
}

}  // namespace kelu
