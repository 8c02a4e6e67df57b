// The small pieces the treasury's forms and details share: a form field's label and editor in one
// column with the server's error line under it, the error line itself, a detail screen's scrolling
// column, the money text, and the first message of a field in a failed save's field errors.
#pragma once

#include "data/network/api_exception.h"

#include <QString>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kelu::features::treasury {

// A red line under a field, hidden while it has nothing to say.
QLabel *fieldErrorLine(const QString &objectName);
void showFieldError(QLabel *line, const QString &error);
// The label, the editor and the error line in one column.
QWidget *labelledField(const QString &label, QWidget *editor, QLabel *errorLine);
// A scroll area over a column with the screens' margins; the column is handed back.
QScrollArea *scrollingColumn(QVBoxLayout *&column);
// Money with the store's symbol, and without it.
QString moneyText(double value);
QString amountText(double value);
// The first message the server gave for the key, or empty.
QString firstFieldError(const ApiFieldErrors &errors, const QString &key);

}  // namespace kelu::features::treasury
