// The pieces the desk screens share: a card on the page, labels in a size of their own, the
// status chip, the centred text of an empty or failed list, a field of a read-model map as text,
// and runDeskCommand, one gateway command as the desk screens send it.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

class QLabel;

namespace kelu {

class ApprovingGateway;
class LanStrings;

// The surface with a border and rounded corners.
class DeskCard : public QWidget {
    Q_OBJECT
public:
    explicit DeskCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A wrapping label of `px` pixels, in the palette's text colour unless a colour is given.
QLabel *deskLabel(const QString &text, int px, bool bold = false, std::optional<QColor> colour = {});
// A status chip: the text on a fill of meaning, in the colour that reads on it.
QLabel *deskChip(const QString &text, const QColor &fill);
// The centred muted text of an empty list.
QLabel *deskCentred(const QString &text);
// The text of a field of a map ("" when absent or null; numbers as their text).
QString deskText(const nlohmann::ordered_json &map, const char *key);

// Sends the command through runRst under one idempotency key for all its retries (a new one when
// none is given): a refusal shows the desk's LanStrings words for its code, a lost hub asks to
// retry. True when the hub took it.
QCoro::Task<bool> runDeskCommand(QWidget *screen, ApprovingGateway *gateway, QString command,
                                 nlohmann::ordered_json payload, std::optional<std::int64_t> expectedVersion = {},
                                 QString idempotencyKey = {});

}  // namespace kelu
