// The note asked with a decision: the kit's one-line prompt, whose confirmation with an empty
// field is told apart from a cancellation. Completes with the text trimmed (possibly empty) when
// confirmed, none when cancelled or dismissed.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kelu::features::treasury {

QCoro::Task<std::optional<QString>> promptNote(QWidget *context, QString hint, int maxLength, QString title, QString confirmLabel);

}  // namespace kelu::features::treasury
