// The printer section of the device settings: whether a receipt printer is chosen, the printer
// picker and the test print, and this computer's receipt preferences (paper, print language,
// automatic printing, margins, content scale, darkness), with the developer card that previews
// every receipt before it prints (shown after a long press on the title, or while the preview is
// on).
#pragma once

#include "features/settings/settings_sections.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace kelu {

struct PrinterSectionActions {
    SettingsRun run;
    std::function<void()> pickPrinter;
    std::function<void()> testPrint;
    std::function<void()> toggleDevOptions;
    bool devOptions = false;
};

QWidget *printerSection(SettingsController &controller, const PrinterSectionActions &actions);

// The label of a print language code: "English", "עברית", else "العربية".
QString printLangLabel(const QString &code);
// A stepper's value: a whole number as such (3), else its shortest decimal text (2.5).
QString stepperText(double value);

// A label, a minus button, the value and a plus button. The buttons are enabled while the value
// is above the minimum (minus) or below the maximum (plus) and call the action with the value
// one step away; clamping is the action's.
class StepperField : public QWidget {
    Q_OBJECT
public:
    StepperField(const QString &label, double value, double step, double min, double max,
                 std::function<void(double)> onChange, QWidget *parent = nullptr);
    QPushButton *minus() const { return _minus; }
    QPushButton *plus() const { return _plus; }
    QLabel *valueLabel() const { return _value; }

private:
    QPushButton *_minus;
    QPushButton *_plus;
    QLabel *_value;
};

}  // namespace kelu
