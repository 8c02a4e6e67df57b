/*
 * Builds the printer card of the device settings as a tree of widgets filled from the controller's
 * state at the moment of the call. A click on a setting calls a controller setter and hands what
 * it returns to the caller's run action. Nothing here listens for changes, so a new value appears
 * when the caller builds the section again; the steppers rely on this, since they keep the number
 * they were built with. The click handlers hold the controller by pointer, so it must outlive the
 * widgets.
 */
#include "features/settings/printer_section.h"

#include "core/l10n/app_strings.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "features/settings/settings_controller.h"
#include "features/settings/settings_tiles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Has no default case, so a compiler that checks enum switches can point out a kind added later.
// Bluetooth leaves by break and shares the final return, which the function needs for a value
// outside the enumerators.
QString kindLabel(PrinterKind kind) {
    switch (kind) {
    case PrinterKind::usb: return AppStrings::printerUsb();
    case PrinterKind::network: return AppStrings::printerNetwork();
    case PrinterKind::system: return AppStrings::printerSystem();
    case PrinterKind::bluetooth: break;
    }
    return AppStrings::printerBluetooth();
}

// A small round dot and the label, green when on, grey when off.
QWidget *statusDot(bool on, const QString &label) {
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("statusDot"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::xs);
    auto *dot = new QLabel;
    dot->setObjectName(QStringLiteral("statusDotMark"));
    dot->setFixedSize(10, 10);
    // Set before the widget is first shown: a style sheet can select on such a property, but Qt
    // does not restyle by itself when it changes later.
    dot->setProperty("on", on);
    auto *text = new QLabel(label);
    text->setObjectName(QStringLiteral("statusDotLabel"));
    AppStyle::setLook(text, {.weight = TextWeight::semibold, .tone = on ? TextTone::success : TextTone::secondary});
    row->addWidget(dot);
    row->addWidget(text);
    return holder;
}

// With an empty hint there is no second label, so the heading is only as high as its title.
QWidget *heading(const QString &title, const QString &hint) {
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(AppSpace::l, AppSpace::sm, AppSpace::l, AppSpace::xxs);
    layout->setSpacing(AppSpace::hair);
    auto *titleLabel = new QLabel(title);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);
    if (!hint.isEmpty()) {
        auto *hintLabel = new QLabel(hint);
        hintLabel->setProperty("role", QStringLiteral("secondary"));
        hintLabel->setWordWrap(true);
        layout->addWidget(hintLabel);
    }
    return holder;
}

// Gives a widget without outer margins, such as a StepperField, the same inset as the button and
// paper rows. The layout makes the holder its parent, so the two are deleted together.
QWidget *padded(QWidget *content) {
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::s);
    layout->addWidget(content);
    return holder;
}

}  // namespace

// Codes are compared exactly; an empty or unknown one gets the Arabic label.
QString printLangLabel(const QString &code) {
    if (code == QLatin1String("en")) return AppLanguage(AppLanguage::en).label();
    if (code == QLatin1String("he")) return AppLanguage(AppLanguage::he).label();
    return AppLanguage(AppLanguage::ar).label();
}

// Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 is held as
// 0.30000000000000004 and shows as 0.3. QString::number ignores the locale, so the decimal sign is
// a point in every interface language.
QString stepperText(double value) { return QString::number(value, 'g', 15); }

// Shows one fixed value: a click changes neither the label nor the enabled state, and the owner
// shows a new value by building a new stepper. The limits decide only whether a button is enabled,
// so a step can overshoot them: with value 0.3, min 0 and step 0.5, minus is enabled and sends
// -0.2.
StepperField::StepperField(const QString &label, double value, double step, double min, double max,
                           std::function<void(double)> onChange, QWidget *parent)
    : QWidget(parent), _minus(new QPushButton(QStringLiteral("−"))), _plus(new QPushButton(QStringLiteral("+"))),
      _value(new QLabel(stepperText(value))) {
    setObjectName(QStringLiteral("stepper"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpace::xs);
    row->addWidget(new QLabel(label));
    row->addStretch(1);
    for (QPushButton *button : {_minus, _plus}) {
        button->setProperty("role", QStringLiteral("outlined"));
        button->setFixedWidth(40);
    }
    _minus->setObjectName(QStringLiteral("stepperMinus"));
    _plus->setObjectName(QStringLiteral("stepperPlus"));
    _minus->setEnabled(value > min);
    _plus->setEnabled(value < max);
    _value->setObjectName(QStringLiteral("stepperValue"));
    // Keeps the number left to right when the interface runs right to left.
    _value->setLayoutDirection(Qt::LeftToRight);
    _value->setAlignment(Qt::AlignCenter);
    _value->setMinimumWidth(40);
    QFont bold = _value->font();
    bold.setBold(true);
    _value->setFont(bold);
    row->addWidget(_minus);
    row->addWidget(_value);
    row->addWidget(_plus);
    // Both lambdas copy value and step. With value 2.5 and step 0.5, minus sends 2 and plus sends
    // 3, and a second click on the same stepper sends the same number again, not the next one.
    connect(_minus, &QPushButton::clicked, this, [onChange, value, step] { onChange(value - step); });
    connect(_plus, &QPushButton::clicked, this, [onChange, value, step] { onChange(value + step); });
}

// The returned holder has no parent, so the caller must place it in a layout or delete it.
// pickPrinter and testPrint must be set: the buttons call them without a check, and an empty
// std::function throws when called.
QWidget *printerSection(SettingsController &controller, const PrinterSectionActions &actions) {
    SettingsController *c = &controller;
    // Copied because the click handlers run after this function has returned, when the actions
    // object may be gone.
    const SettingsRun run = actions.run;
    const bool chosen = controller.hasPrinter();

    // 1. Status.
    const QString statusText = chosen ? kindLabel(controller.printerType()) + QStringLiteral(" · ") +
                                            controller.printerName().value_or(QString())
                                      : AppStrings::printerDisconnected();
    auto *status = new SettingsTile(AppStrings::printerStatus(), statusText,
                                    statusDot(chosen, chosen ? AppStrings::printerConnected()
                                                             : AppStrings::printerDisconnected()));
    status->setObjectName(QStringLiteral("printerStatus"));

    // 2. Choose and test.
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::s);
    auto *choose = new QPushButton(AppStrings::choosePrinter());
    choose->setObjectName(QStringLiteral("choosePrinter"));
    auto *test = new QPushButton(AppStrings::testPrint());
    test->setObjectName(QStringLiteral("testPrint"));
    test->setProperty("role", QStringLiteral("outlined"));
    test->setEnabled(chosen);
    QObject::connect(choose, &QPushButton::clicked, choose, [pick = actions.pickPrinter] { pick(); });
    QObject::connect(test, &QPushButton::clicked, test, [print = actions.testPrint] { print(); });
    buttonRow->addWidget(choose, 1);
    buttonRow->addWidget(test, 1);

    // 3. Paper size.
    auto *paper = new QWidget;
    auto *paperRow = new QHBoxLayout(paper);
    paperRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::s);
    paperRow->addWidget(new QLabel(AppStrings::paperSize()));
    paperRow->addStretch(1);
    auto *chips = new QWidget;
    // Keeps 80mm to the left of 58mm in a right-to-left interface too.
    chips->setLayoutDirection(Qt::LeftToRight);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    // An empty stored size counts as 80mm, so that chip starts checked instead of none.
    const QString currentPaper = controller.paperSize().isEmpty() ? QStringLiteral("80mm") : controller.paperSize();
    for (const QString &size : {QStringLiteral("80mm"), QStringLiteral("58mm")}) {
        auto *chip = new QPushButton(size);
        chip->setObjectName(QStringLiteral("paper_") + size);
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setChecked(size == currentPaper);
        // Connected to clicked, which setChecked does not emit, so marking the current size while
        // building stores nothing.
        QObject::connect(chip, &QPushButton::clicked, chip, [c, run, size] { run(c->setPaperSize(size)); });
        chipRow->addWidget(chip);
    }
    paperRow->addWidget(chips);

    // 4. Print language.
    auto *langButton = new QToolButton;
    langButton->setObjectName(QStringLiteral("printLangMenu"));
    langButton->setText(printLangLabel(controller.printLang()));
    langButton->setPopupMode(QToolButton::InstantPopup);
    langButton->setAutoRaise(true);
    // The button is the parent because QToolButton::setMenu does not take ownership; this way the
    // menu is deleted with the button.
    auto *menu = new QMenu(langButton);
    for (const QString &code : {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("he")}) {
        // The tick is part of the action's text, so the handler goes by the captured code and not
        // by the text.
        const QString mark = code == controller.printLang() ? QStringLiteral("✓  ") : QStringLiteral("    ");
        QAction *action = menu->addAction(mark + printLangLabel(code));
        action->setData(code);
        QObject::connect(action, &QAction::triggered, menu, [c, run, code] { run(c->setPrintLang(code)); });
    }
    langButton->setMenu(menu);
    auto *printLang = new SettingsTile(AppStrings::printLanguage(), {}, langButton);

    // 5. Automatic printing.
    auto *autoPrint = new SettingsSwitchTile(AppStrings::autoPrint(), controller.device().autoPrint,
                                             [c, run](bool on) { run(c->setAutoPrint(on)); });
    autoPrint->setObjectName(QStringLiteral("autoPrint"));

    // 6, 7. Margins: the right one first.
    auto *margins = new QWidget;
    auto *marginRow = new QHBoxLayout(margins);
    marginRow->setContentsMargins(AppSpace::l, AppSpace::xxs, AppSpace::l, AppSpace::s);
    marginRow->setSpacing(AppSpace::l);
    // setMargins takes the left margin first and the right one second; each stepper passes nullopt
    // for the side it does not edit. From 2.5, plus on this one sends nullopt and 3.
    auto *right = new StepperField(AppStrings::marginRight(), controller.marginRight(), 0.5, 0,
                                   SettingsController::kMarginMax,
                                   [c, run](double v) { run(c->setMargins(std::nullopt, v)); });
    right->setObjectName(QStringLiteral("marginRight"));
    auto *left = new StepperField(AppStrings::marginLeft(), controller.marginLeft(), 0.5, 0,
                                  SettingsController::kMarginMax,
                                  [c, run](double v) { run(c->setMargins(v, std::nullopt)); });
    left->setObjectName(QStringLiteral("marginLeft"));
    // A horizontal layout fills in the interface direction: when that is right to left, the
    // stepper added first stands on the right, the side whose margin it sets.
    marginRow->addWidget(right, 1);
    marginRow->addWidget(left, 1);

    // 8, 9. Content scale.
    auto *scale = new StepperField(QStringLiteral("%"), controller.contentScale(), 5, SettingsController::kScaleMin,
                                   SettingsController::kScaleMax,
                                   [c, run](double v) { run(c->setContentScale(v)); });
    scale->setObjectName(QStringLiteral("contentScale"));

    // 10, 11. Darkness.
    auto *darkness = new SegmentedToggle({{AppStrings::darknessLight(), int(PrintDarkness::light)},
                                          {AppStrings::darknessNormal(), int(PrintDarkness::normal)},
                                          {AppStrings::darknessDark(), int(PrintDarkness::dark)}},
                                         int(controller.darkness()),
                                         [c, run](int v) { run(c->setDarkness(PrintDarkness(v))); });
    // The toggle works with plain ints, so the darkness is cast on the way in and cast back to the
    // enum before it reaches the controller.
    darkness->setObjectName(QStringLiteral("darknessToggle"));

    // Each heading stands directly before the row it titles. A widget left out of this list would
    // have no parent, so it would be neither shown in the card nor deleted with it.
    std::vector<QWidget *> rows = {status,
                                   buttons,
                                   paper,
                                   printLang,
                                   autoPrint,
                                   heading(AppStrings::printMargins(), AppStrings::printMarginsHint()),
                                   margins,
                                   heading(AppStrings::contentScale(), AppStrings::contentScaleHint()),
                                   padded(scale),
                                   heading(AppStrings::printDarkness(), AppStrings::printDarknessHint()),
                                   padded(darkness)};
    auto *card = new SettingsCard(AppStrings::sectionPrinter(), rows, actions.toggleDevOptions);
    card->setObjectName(QStringLiteral("printerCard"));

    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("printerSection"));
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::l);
    layout->addWidget(card);
    // The second condition keeps the switch in reach while the preview is on, even when devOptions
    // is false; otherwise nothing in this section could turn the preview off.
    if (actions.devOptions || controller.devPreview()) {
        auto *preview = new SettingsSwitchTile(AppStrings::printPreviewToggle(), controller.devPreview(),
                                               [c, run](bool on) { run(c->setDevPreview(on)); });
        auto *dev = new SettingsCard(AppStrings::devOptions(), {preview});
        dev->setObjectName(QStringLiteral("devOptionsCard"));
        layout->addWidget(dev);
    }
    return holder;
}

}  // namespace kelu
