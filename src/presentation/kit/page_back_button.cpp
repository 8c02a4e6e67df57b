#include "presentation/kit/page_back_button.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_palette.h"

#include <QDialog>
#include <QStyle>
#include <QToolButton>

namespace kelu {

QToolButton *pageBackButton() {
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("pageBack"));
    // The back arrow points to the start side in either direction.
    button->setIcon(button->style()->standardIcon(QStyle::SP_ArrowBack));
    button->setToolTip(SaleTexts::backToTill());
    button->setAccessibleName(SaleTexts::backToTill());
    button->setFixedSize(40, 40);
    button->setIconSize(QSize(22, 22));
    button->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button, &QToolButton::clicked, button, [button] {
        // Only a page of its own is closed, never the program's window.
        if (auto *page = qobject_cast<QDialog *>(button->window())) page->reject();
    });
    return button;
}

}  // namespace kelu
