#include "presentation/kit/state_views.h"
#include "presentation/kit/font_scale.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/navigation/busy_spinner.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The label has no parent yet: the caller must add it to a layout, which then hands it to its
// widget.
QLabel *titleText(const QString &text) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    scaleFont(font, 1.15);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

}  // namespace

LoadingView::LoadingView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingView"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new BusySpinner(40), 0, Qt::AlignCenter);
}

SkeletonList::SkeletonList(int rows, QWidget *parent) : QWidget(parent), _rows(rows) {
    setObjectName(QStringLiteral("skeletonList"));
    // Each row takes its height and a gap of 8, so 6 rows ask for 6 * (72 + 8) = 480 and a layout
    // cannot squeeze the last ones out.
    setMinimumHeight(rows * (kRowHeight + 8));
}

void SkeletonList::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint, not kept, so a repaint picks up the palette of that moment.
    QColor tint = AppColors::paletteOf(this).border;
    tint.setAlphaF(0.4);
    for (int row = 0; row < _rows; ++row) {
        QPainterPath path;
        // Row 0 starts at 8, row 1 at 88; row 5 covers 408 to 480, ending exactly at the minimum
        // height.
        path.addRoundedRect(QRectF(16, 8 + row * (kRowHeight + 8), width() - 32, kRowHeight), 12, 12);
        painter.fillPath(path, tint);
    }
}

ErrorRetryView::ErrorRetryView(const QString &message, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), _message(titleText(message)), _retry(new QPushButton(KitTexts::retryAction())) {
    setObjectName(QStringLiteral("errorRetryView"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(56, 56));
    layout->addWidget(icon, 0, Qt::AlignCenter);
    _message->setObjectName(QStringLiteral("errorMessage"));
    layout->addWidget(_message);
    _retry->setObjectName(QStringLiteral("retryButton"));
    _retry->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // The lambda holds its own copy of the action, since the parameter is gone by the time of a
    // press.
    connect(_retry, &QPushButton::clicked, this, [retry] {
        if (retry) retry();
    });
    layout->addWidget(_retry, 0, Qt::AlignCenter);
    layout->addStretch();
}

EmptyView::EmptyView(const QString &message, const QIcon &icon, QWidget *parent)
    : QWidget(parent), _message(titleText(message)) {
    setObjectName(QStringLiteral("emptyView"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    // A null icon adds no label at all, so the message stands centred alone.
    if (!icon.isNull()) {
        auto *image = new QLabel;
        image->setPixmap(icon.pixmap(64, 64, QIcon::Disabled));
        layout->addWidget(image, 0, Qt::AlignCenter);
    }
    _message->setObjectName(QStringLiteral("emptyMessage"));
    layout->addWidget(_message);
    layout->addStretch();
}

}  // namespace kelu
