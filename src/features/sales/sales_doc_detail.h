// SalesDocDetail: one sales invoice or return as the server holds it: its data with the status
// chip, its lines, its totals (with the settlement chip, what is settled and left once posted,
// and, with the cost right, the estimated profit, negated for a return) and its notes. The
// actions follow the status and the rights: a draft is edited, cancelled with a reason or
// posted; a posted invoice makes a return; the PDF is always there. The screen loads again
// after a post or cancel and after the form it opened closes with a save.
#pragma once

#include "data/models/sales/sales_doc.h"
#include "features/sales/sales_doc_form_page.h"
#include "presentation/kit/detail_page.h"

#include <functional>
#include <optional>
#include <string>

class QToolButton;

namespace kelu::features::sales {

// The estimated profit: none without lines or without any unit cost; else the lines' net less
// their cost (a line without a cost counts 0), negated for a return.
std::optional<double> estimatedProfit(const rest::SalesDoc &doc, bool isReturn);
// The label of a sales channel; an unknown one comes back as it stands.
QString channelLabel(const QString &channel);
// The settlement chip's label and colour of meaning.
QString settlementLabel(const QString &status);

class SalesDocDetail : public DetailPage {
    Q_OBJECT
public:
    SalesDocDetail(SalesApis apis, std::int64_t id, QString kind, QString label, std::optional<AppSession> session,
                   std::function<void(const std::string &)> push, QWidget *parent = nullptr);

    const std::optional<rest::SalesDoc> &document() const { return _doc; }
    // The actions shown for the document loaded (null when not offered).
    QToolButton *editAction() const { return _editIcon; }
    QToolButton *returnAction() const { return _returnIcon; }
    // The bar's buttons (barButton): "edit", "cancel", "post", "return".

    void load();
    void edit();
    void createReturn();
    void post();
    void cancel();

private:
    void _show();

    SalesApis _apis;
    std::int64_t _id;
    QString _kind;
    QString _label;
    std::function<void(const std::string &)> _push;
    std::optional<rest::SalesDoc> _doc;
    QToolButton *_editIcon = nullptr;
    QToolButton *_returnIcon = nullptr;
};

}  // namespace kelu::features::sales
