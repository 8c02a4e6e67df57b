// The rows both editors of the server settings draw around their fields: the card saying the
// settings are locked, and a field's title with the padlock of a locked setting.
#pragma once

class QHBoxLayout;
class QString;
class QWidget;

namespace kelu {

// A card with the padlock before the text, which wraps.
QWidget *lockNotice(const QString &text);
// The field's title in the secondary role, its padlock after it when `locked`.
QHBoxLayout *settingTitleRow(const QString &label, bool locked);

}  // namespace kelu
