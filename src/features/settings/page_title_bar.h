// The flat title bar of the back-office settings pages.
#pragma once

#include <QString>

class QWidget;

namespace kelu {

QWidget *pageTitleBar(const QString &title);

}  // namespace kelu
