/*
 * Stacks the header and the greeting in one centred column. The constructor builds the widgets
 * once and ends with retranslate(), which can run again to put new texts into them.
 */
#include "core/brand/brand_window.h"

#include "core/brand/brand_header.h"
#include "core/l10n/home_texts.h"
#include "core/theme/app_tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

BrandWindow::BrandWindow(QWidget *parent)
    : QWidget(parent), _header(new BrandHeader(HomeTexts::appName(), 44)),
      _greeting(new QLabel) {
    _greeting->setProperty("role", QStringLiteral("secondary"));
    _greeting->setObjectName(QStringLiteral("greeting"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xxl);
    column->setSpacing(AppSpace::l);
    // This stretch and the equal one below share the spare height, which keeps the pair vertically
    // centred.
    column->addStretch(1);
    // The header and the greeting were created without a parent; adding them to this window's
    // layout makes the window their owner.
    column->addWidget(_header, 0, Qt::AlignHCenter);
    column->addWidget(_greeting, 0, Qt::AlignHCenter);
    column->addStretch(1);
    retranslate();
}

void BrandWindow::retranslate() {
    setWindowTitle(HomeTexts::appName());
    _header->setWord(HomeTexts::appName());
    _greeting->setText(HomeTexts::welcome());
}

}  // namespace kelu
