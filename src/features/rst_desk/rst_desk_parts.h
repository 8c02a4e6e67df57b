// The pieces the desk screens share: a card on the page, labels in a size of their own, the
// status chip, the centred text of an empty or failed list, a field of a read-model map as text,
// and runDeskCommand, one gateway command as the desk screens send it.
#pragma once

#include "rst_kit/rst_card.h"
#include "rst_kit/rst_text_label.h"

#include "rst_kit/rst_icons.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;
class QToolButton;

namespace kelu {

class ApprovingGateway;
class LanStrings;
class RstBigButton;

// The restaurant kit's card, named "deskCard".
class DeskCard : public RstCard {
    Q_OBJECT
public:
    explicit DeskCard(QWidget *parent = nullptr);
};

// A status chip: the text on a fill of meaning (teal, green, red, grey or amber), in the colour
// that reads on it (white; ink on amber; green is drawn in its strong shade).
QLabel *deskChip(const QString &text, const QColor &fill);
// A button of a screen's teal app bar: a white icon and a white text (the shown day, the range).
QToolButton *deskBarButton(const QString &name, QLabel **text);
// RstBigButton at least as wide as its label needs in the screen's font (the kit's button may
// otherwise be squeezed to its minimum by a row).
RstBigButton *deskButton(const QString &label, std::function<void()> onPress, std::optional<RstIcon> icon = {},
                         std::optional<QColor> colour = {}, bool outlined = false);
// The centred muted text of an empty list.
QLabel *deskCentred(const QString &text);
// The thin running bar shown while a list loads.
QProgressBar *deskProgress();
// A list that scrolls downwards: the area and, through `column`, the column its cards go into
// (before its closing stretch).
QScrollArea *deskScrollColumn(QVBoxLayout **column);
// Takes the cards off the screen (they are deleted later) and empties the list.
void deskDropCards(std::vector<QWidget *> &cards);
// The panel of a failed read: the icon, an optional bold title, the text (through `text`) and
// one button below, centred.
QWidget *deskFailurePanel(const QString &name, RstIcon icon, const QColor &iconColour, const QString &title,
                          QLabel **text, QWidget *button);
// The words of a failed read: a restaurant failure's text in the current language, else `kit`
// (the page kit's text of the failure).
QString deskFailureText(std::exception_ptr failure, const QString &kit);
// The text of a field of a map ("" when absent or null; numbers as their text).
QString deskText(const nlohmann::ordered_json &map, const char *key);

// Sends the command through runRst under one idempotency key for all its retries (a new one when
// none is given): a refusal shows the desk's LanStrings words for its code, a lost hub asks to
// retry. True when the hub took it.
QCoro::Task<bool> runDeskCommand(QWidget *screen, ApprovingGateway *gateway, QString command,
                                 nlohmann::ordered_json payload, std::optional<std::int64_t> expectedVersion = {},
                                 QString idempotencyKey = {});

}  // namespace kelu
