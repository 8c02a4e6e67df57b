// The QR tab of the restaurant settings: QR ordering on or off, the acceptance mode and the
// largest order total, each saved at once as one key of "rst.qr" (PUT /rst/settings), and the
// tables' ordering links (GET /rst/qr/tokens) with copy, pause or resume, and rotate.
#pragma once

#include "features/rst_settings/rst_settings_section.h"
#include "restaurant/rst_call_results.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace kelu {

class RstBadge;
class RstSectionRead;

class RstQrSection : public RstSettingsSection {
    Q_OBJECT
public:
    explicit RstQrSection(RstSettingsHost host, QWidget *parent = nullptr);

    bool busy() const { return _busy; }
    // Whether the links' read has answered (the cards, or what failed with a retry).
    bool loaded() const;
    RstSectionRead *read() const { return _read; }
    const std::optional<RstQrLinks> &links() const { return _links; }
    QCheckBox *enabledSwitch() const { return _enabled; }
    QComboBox *acceptBox() const { return _accept; }
    QLineEdit *maxField() const { return _max; }
    QWidget *cards() const { return _cards; }
    // The card of a table (its buttons: "rstQrCopy", "rstQrRotate", "rstQrPause").
    QWidget *cardOf(std::int64_t tableId) const;

    void saveMax();
    void update(const QString &key, nlohmann::ordered_json value);
    void pause(const RstQrLink &table);
    void rotate(const RstQrLink &table);
    void copy(const RstQrLink &table);

protected:
    void hostChanged(bool setupReplaced) override;

private:
    QCoro::Task<void> _update(QString key, nlohmann::ordered_json value);
    QCoro::Task<void> _pause(RstQrLink table);
    QCoro::Task<void> _rotate(RstQrLink table);
    nlohmann::ordered_json _qr() const;
    void _showStored();
    void _showLinks();
    void _setBusy(bool on);

    std::optional<RstQrLinks> _links;
    bool _busy = false;
    QString _storedMode;

    QCheckBox *_enabled = nullptr;
    QWidget *_hubBadgeHolder = nullptr;
    QComboBox *_accept = nullptr;
    QLineEdit *_max = nullptr;
    QWidget *_cards = nullptr;
    QVBoxLayout *_cardsLayout = nullptr;
    RstSectionRead *_read = nullptr;
};

}  // namespace kelu
