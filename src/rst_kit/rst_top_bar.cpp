/*
 * Lays out two teal bars that paint their own background and hold action widgets handed in by the
 * caller, which the layouts reparent to the bar. In both, the title part takes the spare width and
 * so pushes the actions to the end. RstTopBar has a fixed height and elides its two lines, while
 * the height of RstAppBar follows from its contents.
 */
#include "rst_kit/rst_top_bar.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_label_ink.h"

#include "core/brand/brand_mark.h"
#include "core/theme/rst_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The ignored horizontal policy keeps a long text from widening the bar: the label takes the width
// the layout leaves it. Plain text keeps markup in a title from being interpreted.
QLabel *barText(const QString &text, TextSize size, bool bold, const QColor &colour) {
    auto *label = new QLabel(text);
    setRstType(label, size, bold ? TextWeight::bold : TextWeight::regular, colour);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

}  // namespace

// Joining only the parts that are there avoids a stray separator: an empty company with the user
// "Cashier" reads "Cashier", and the same pair when compact gives an empty line.
QString RstTopBar::subtitleOf(const QString &company, const QString &user, bool compact) {
    QStringList parts;
    if (!company.isEmpty()) parts << company;
    if (!compact && !user.isEmpty()) parts << user;
    return parts.join(QStringLiteral(" · "));
}

RstTopBar::RstTopBar(const QString &title, const QString &company, const QString &user, bool compact,
                     std::vector<QWidget *> actions, QWidget *parent)
    : QWidget(parent), _compact(compact) {
    setObjectName(QStringLiteral("rstTopBar"));
    // Must stay in step with sizeHint(), which names the same two heights.
    setFixedHeight(compact ? 56 : 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    const int pad = compact ? 10 : 16;
    row->setContentsMargins(pad, 0, pad, 0);
    row->setSpacing(0);
    row->addWidget(new BrandMark(30, BrandMarkVariant::smile, BrandMarkStyle::inverted), 0, Qt::AlignVCenter);
    row->addSpacing(AppSpace::sm);
    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(1);
    auto *titleLabel = new RstElidedLabel;
    titleLabel->setObjectName(QStringLiteral("rstTopBarTitle"));
    setRstType(titleLabel, TextSize::body, TextWeight::bold, Qt::white);
    titleLabel->setFullText(title);
    _title = titleLabel;
    titles->addWidget(_title);
    auto *subtitle = new RstElidedLabel;
    subtitle->setObjectName(QStringLiteral("rstTopBarSubtitle"));
    setRstType(subtitle, TextSize::body, TextWeight::regular, RstColor::tealMist);
    const QString line = subtitleOf(company, user, compact);
    subtitle->setFullText(line);
    // A hidden label takes no room in the layout, so a title without a subtitle is centred in the
    // bar by itself.
    subtitle->setVisible(!line.isEmpty());
    _subtitle = subtitle;
    titles->addWidget(_subtitle);
    // The two lines sit in a widget of their own so that they can be centred and stretched as one
    // block.
    auto *block = new QWidget;
    block->setLayout(titles);
    block->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(block, 1, Qt::AlignVCenter);
    row->addSpacing(AppSpace::s);
    for (QWidget *action : actions) row->addWidget(action, 0, Qt::AlignVCenter);
}

QSize RstTopBar::sizeHint() const { return QSize(QWidget::sizeHint().width(), _compact ? 56 : 60); }

void RstTopBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), RstColor::teal);
}

RstAppBar::RstAppBar(const QString &title, std::vector<QWidget *> actions, QWidget *bottom, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rstAppBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(AppSpace::l, 0, AppSpace::s, 0);
    row->setSpacing(AppSpace::xxs);
    _title = barText(title, TextSize::body, true, Qt::white);
    _title->setObjectName(QStringLiteral("rstAppBarTitle"));
    // The row has no vertical margins, so this minimum gives the bar its height. With a bottom
    // part of 48 px, and no action taller than the title, the bar asks for 56 + 48 = 104 px.
    _title->setMinimumHeight(56);
    row->addWidget(_title, 1);
    for (QWidget *action : actions) row->addWidget(action, 0, Qt::AlignVCenter);
    column->addLayout(row);
    if (bottom) column->addWidget(bottom);
}

void RstAppBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), RstColor::teal);
}

}  // namespace kelu
