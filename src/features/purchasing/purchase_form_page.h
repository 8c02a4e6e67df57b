// PurchaseFormPage: the form of a purchase invoice or return, declared over the kit's
// DocFormPage with the supplier as its party: a new one, an edited draft, or a return made from
// a posted invoice (each line then holds the base quantity still to return, in the invoice
// line's unit, and its link to that line). It loads the document or the invoice with its
// supplier and the full item of every line, one request after another. A new line costs the
// item's last purchase cost; a quantity or cost that does not read is said under its field as
// it is typed. "حفظ مسودة" (and Ctrl+S) checks the entries in their order and saves the draft;
// "حفظ وترحيل" saves it and posts it; the form then closes with true. A post refused or failed
// keeps the form open with what was said, over the stored draft: pressed again with nothing
// changed, only the post goes again, under the same key while its outcome is unknown. The
// supplier sheet can make a new supplier, which comes back as the chosen one.
#pragma once

#include "features/purchasing/purchasing_apis.h"
#include "presentation/kit/doc_form_page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelu {

namespace features::purchasing {

struct PurchaseFormArgs {
    bool isReturn = false;
    std::optional<std::int64_t> id;
    std::optional<std::int64_t> supplierId;
    std::optional<std::int64_t> invoiceId;
};

// What the purchase declaration keeps besides the page's header and lines.
struct PurchaseFormState;

class PurchaseFormPage : public DocFormPage {
    Q_OBJECT
public:
    using Line = DocLine;

    // push: opens a route over the form (the new-supplier form of the supplier sheet); leave:
    // where a form that has no page under it goes after a save.
    PurchaseFormPage(PurchasingApis apis, PurchaseFormArgs args, std::optional<AppSession> session,
                       std::function<void(const std::string &)> push, std::function<void()> leave = {},
                       QWidget *parent = nullptr);

    QString kind() const;
    const std::optional<rest::PartyRef> &supplier() const { return party(); }
    PartyField *supplierField() const { return partyField(); }

    // What the supplier field hands to the form.
    void chooseSupplier(std::optional<rest::PartyRef> supplier) { chooseParty(std::move(supplier)); }

private:
    PurchaseFormPage(std::shared_ptr<PurchaseFormState> state, std::optional<AppSession> session, QWidget *parent);

    std::shared_ptr<PurchaseFormState> _state;
};

}  // namespace features::purchasing

}  // namespace kelu
