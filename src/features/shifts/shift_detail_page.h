// The back office's ShiftDetailPage: one POS session as the server holds it: who ran it and
// when, its sales, the drawer's reconciliation and its newest 100 invoices; with the update
// right an open session can be closed with the counted cash. Online only; a page of the kit,
// locked without the view right. (The till has a screen
// of the same name for its own shifts, in namespace kelu; this one is kelu::erp's.)
#pragma once

#include "core/session/app_session.h"
#include "data/models/sales/pos_session_row.h"
#include "data/models/sales/sales_doc.h"
#include "presentation/kit/action_key.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kelu {

class SalesApi;

namespace erp {

class ShiftDetailPage : public Page {
    Q_OBJECT
public:
    static constexpr int kInvoicesShown = 100;

    ShiftDetailPage(std::optional<AppSession> session, std::shared_ptr<SalesApi> sales, std::int64_t sessionId,
                      std::function<void(const std::string &)> go, QWidget *parent = nullptr);

    QCoro::Task<void> closeSession();

    const std::optional<rest::PosSessionRow> &session() const { return _row; }
    const std::vector<rest::SalesDoc> &invoices() const { return _invoices; }
    bool closing() const { return _closing; }
    QString title() const;
    QLineEdit *countedField() const { return _counted; }  // null without the close card
    QPushButton *closeButton() const { return _close; }   // null without the close card

signals:
    // The close flow ended (closed, declined, refused or failed); a close reloads the page.
    void closeFinished();

private:
    struct Loaded;
    void _load();
    bool _showContent(Loaded loaded);

    std::shared_ptr<SalesApi> _sales;
    std::int64_t _id;
    std::function<void(const std::string &)> _go;
    std::optional<rest::PosSessionRow> _row;
    std::vector<rest::SalesDoc> _invoices;
    bool _closing = false;
    // The close's key, kept over its retries.
    ActionKey _closeKey;
    QString _countedText;
    QLineEdit *_counted = nullptr;
    QPushButton *_close = nullptr;
};

}  // namespace erp

}  // namespace kelu
