// The general tab of the restaurant settings: business type, enabled order types, a price list
// per order type, the service charge, counter payment timing, the table after a bill is closed,
// the start of the business day, the auto-lock, the default station and cash tips, all saved
// together by one PUT /rst/settings. The price lists come from the tenant's sales lists in use;
// a failed read of them says so with a retry in their place. The edits (RstGeneralSettings) are read again from the
// setup data after every reload.
#pragma once

#include "features/rst_settings/rst_settings_section.h"
#include "restaurant/domain/rst_general_settings.h"
#include "restaurant/rst_call_results.h"

#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelu {

class RstBigButton;
class RstFieldGrid;
class RstSectionRead;

class RstGeneralSection : public RstSettingsSection {
    Q_OBJECT
public:
    explicit RstGeneralSection(RstSettingsHost host, QWidget *parent = nullptr);

    const RstGeneralSettings &edits() const { return _edits; }
    bool saving() const { return _saving; }
    RstBigButton *saveButton() const { return _save; }
    QPushButton *orderTypeChip(const QString &type) const;
    QPushButton *chargeTypeChip(const QString &type) const;
    QLineEdit *chargeValue() const { return _scValue; }
    QLineEdit *autoLockField() const { return _autoLock; }
    QComboBox *defaultStationBox() const { return _station; }
    QComboBox *priceListBox(const QString &type) const;
    // The read of the price lists, and whether it has answered (well or not).
    RstSectionRead *priceListsRead() const { return _priceRead; }
    bool loaded() const;
    // The day-start picker's choice, as the picker would store it.
    void pickDayStart(int hour, int minute);
    void save();

protected:
    void hostChanged(bool setupReplaced) override;

private:
    QCoro::Task<void> _saveNow();
    void _build();
    void _fillPriceLists();
    void _fillStations();
    void _syncControls();
    void _setSaving(bool on);

    RstGeneralSettings _edits;
    std::vector<RstPriceList> _priceLists;
    bool _saving = false;
    int _stationCount = -1;

    QComboBox *_business = nullptr;
    std::map<QString, QPushButton *> _typeChips;
    RstFieldGrid *_listGrid = nullptr;
    RstSectionRead *_priceRead = nullptr;
    std::map<QString, QComboBox *> _listBoxes;
    QPushButton *_percent = nullptr;
    QPushButton *_fixed = nullptr;
    QLineEdit *_scValue = nullptr;
    QLabel *_percentMark = nullptr;
    std::map<QString, QPushButton *> _chargeChips;
    QComboBox *_timing = nullptr;
    QComboBox *_afterClose = nullptr;
    QPushButton *_dayStart = nullptr;
    QLineEdit *_autoLock = nullptr;
    QComboBox *_station = nullptr;
    QCheckBox *_tips = nullptr;
    RstBigButton *_save = nullptr;
};

}  // namespace kelu
