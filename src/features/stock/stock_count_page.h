// StockCountPage: one stock count. A draft offers the freeze (the server takes the
// warehouse's system quantities); a frozen count lists its lines under a search (by name or
// item id; a scanned barcode narrows the list to its item), each with the system quantity, the
// difference to what is typed (recomputed at each keystroke), the unit cost and the counted
// field; what is typed waits as pending counts (with any unit costs entered for them) until a
// save sends them in one batch. Posting is refused while counts are pending. A posted count
// shows its lines read-only. After each action the count loads again and drops what was typed.
// It stands on the kit's form frame: the frame loads the count, and the save of the counts and
// the post are its two submissions (busy while they run, Ctrl+S the save, each under the
// submission's idempotency key, kept over a retry, so a post whose answer was lost is posted
// once); counts waiting unsaved are asked about before the count goes.
#pragma once

#include "data/models/inventory/stock_count_doc.h"
#include "domain/stock/count_entries.h"
#include "presentation/kit/form_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class InventoryApi;
class ScreenFormPart;

namespace features::stock {

class StockCountPage : public FormPage {
    Q_OBJECT
public:
    StockCountPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog,
                     std::optional<AppSession> session, std::int64_t id, QWidget *parent = nullptr);

    const std::optional<rest::StockCountDoc> &doc() const { return _doc; }
    const kelu::stock::CountEntries &entries() const { return _entries; }
    // A freeze or a submission runs.
    bool busy() const { return _busy || FormPage::busy(); }
    const QString &searchText() const { return _search; }
    // The lines the search lets through, in server order.
    std::vector<const rest::StockCountLine *> visibleLines() const;

    QPushButton *freezeButton() const { return _freeze; }
    // The save and the post, while the count takes counts (null otherwise, or the post without
    // its right).
    QPushButton *saveButton() const;
    QPushButton *postButton() const;
    QToolButton *scanButton() const { return _scan; }
    QLineEdit *searchField() const { return _searchField; }
    // The count field, the subtitle and the cost button of an item's shown line (null when its
    // line is not shown).
    QLineEdit *countField(std::int64_t itemId) const;
    QLabel *lineSubtitle(std::int64_t itemId) const;
    QPushButton *costButton(std::int64_t itemId) const;
    QLabel *editMark(std::int64_t itemId) const;

    void freeze();
    void saveCounts();
    void post();
    // Asks for an item's unit cost.
    void editCost(std::int64_t itemId);
    // The title bar's scanner: the camera, then scanCode.
    void scan();
    // What a scanned code does: finds its item and narrows the list to its line.
    void scanCode(const QString &code);

    // What the last load read, until the frame shows it.
    struct Loaded;

private:
    StockCountPage(std::shared_ptr<InventoryApi> inventory, std::shared_ptr<CatalogApi> catalog, std::optional<AppSession> session,
                     std::int64_t id, std::shared_ptr<Loaded> loaded, std::shared_ptr<ScreenFormPart> part, QWidget *parent);
    struct LineParts {
        QPointer<QLineEdit> field;
        QPointer<QLabel> subtitle;
        QPointer<QPushButton> cost;
        QPointer<QLabel> mark;
    };

    void _showLoaded();
    void _build();
    void _buildLines();
    void _setCount(std::int64_t itemId, const QString &text);
    void _refreshLine(const rest::StockCountLine &line);
    void _refreshBar();
    void _setBusy(bool busy);
    void _run(QString successText, QCoro::Task<void> action);
    QCoro::Task<void> _saveCounts(QString key);
    QCoro::Task<void> _post(QString key);
    bool _editable() const;
    const rest::StockCountLine *_line(std::int64_t itemId) const;

    std::shared_ptr<InventoryApi> _inventory;
    std::shared_ptr<CatalogApi> _catalog;
    std::int64_t _id;
    std::shared_ptr<Loaded> _loaded;
    std::shared_ptr<ScreenFormPart> _part;
    std::optional<rest::StockCountDoc> _doc;
    kelu::stock::CountEntries _entries;
    // The text of each item's count field, kept across reloads.
    std::map<std::int64_t, QString> _texts;
    QString _search;
    bool _busy = false;
    // The words of the submission under way once it ended well.
    QString _doneText;

    QToolButton *_scan = nullptr;
    QPushButton *_freeze = nullptr;
    QLineEdit *_searchField = nullptr;
    QVBoxLayout *_lineColumn = nullptr;
    std::map<std::int64_t, LineParts> _parts;
};

}  // namespace features::stock
}  // namespace kelu
