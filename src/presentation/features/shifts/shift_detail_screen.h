// The back office's ShiftDetailScreen: one POS session as the server holds it: who ran it and
// when, its sales, the drawer's reconciliation and its newest 100 invoices; with the update
// right an open session can be closed with the counted cash. Online only. (The till has a screen
// of the same name for its own shifts, in namespace kelu; this one is kelu::erp's.)
#pragma once

#include "core/session/app_session.h"
#include "data/models/sales/pos_session_row.h"
#include "data/models/sales/sales_doc.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kelu {

class SalesApi;
class TaskLauncher;

namespace erp {

class ShiftDetailScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInvoicesShown = 100;
    enum class Shows { locked, loading, error, missing, content };

    ShiftDetailScreen(std::optional<AppSession> session, std::shared_ptr<SalesApi> sales, std::int64_t sessionId,
                      std::function<void(const std::string &)> go, QWidget *parent = nullptr);

    QCoro::Task<void> load();
    QCoro::Task<void> closeSession();

    Shows shows() const { return _shows; }
    const std::optional<rest::PosSessionRow> &session() const { return _row; }
    const std::vector<rest::SalesDoc> &invoices() const { return _invoices; }
    bool closing() const { return _closing; }
    QString title() const;
    QLineEdit *countedField() const { return _counted; }  // null without the close card
    QPushButton *closeButton() const { return _close; }   // null without the close card
    QWidget *content() const { return _content; }

signals:
    void loaded();
    void closeFinished();

private:
    void _show(QWidget *page, Shows shows);
    void _showContent();

    std::optional<AppSession> _session;
    std::shared_ptr<SalesApi> _sales;
    std::int64_t _id;
    std::function<void(const std::string &)> _go;
    TaskLauncher *_tasks;
    QLabel *_title;
    QStackedWidget *_stack;
    QWidget *_content = nullptr;
    Shows _shows = Shows::loading;
    std::optional<rest::PosSessionRow> _row;
    std::vector<rest::SalesDoc> _invoices;
    std::uint64_t _ticket = 0;
    bool _closing = false;
    QString _countedText;
    QLineEdit *_counted = nullptr;
    QPushButton *_close = nullptr;
};

}  // namespace erp

}  // namespace kelu
