// runModal: opens a dialog window-modally and completes with its result once it closes; the
// dialog is deleted afterwards. A dialog destroyed before it closes counts as rejected. Its push
// buttons are no auto-defaults (one explicitly marked as the default stays so).
#pragma once

#include <QCoro/QCoroTask>

class QDialog;

namespace kelu {

QCoro::Task<int> runModal(QDialog *dialog);

}  // namespace kelu
