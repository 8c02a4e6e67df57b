// The drag handle at the top of the till's sheets: a short rounded bar, centred.
#pragma once

class QBoxLayout;

namespace kelu {

void addSheetHandle(QBoxLayout *layout);

}  // namespace kelu
