// OptionTemplatesPage: the restaurant catalog's option library ("/erp/option-templates"),
// whole, in the server's order. Each row: the name, a summary (single choice or multiple up to
// N, required, the value labels) and the number of items carrying the template (red for none).
// With "catalog.items.update": the add button and Ctrl+N, a tap edits, and the row menu (edit,
// apply to items, sync with the linked items when there are any, delete after a question that
// names the linked items). A save, an apply and a delete reload the library; a sync tells how
// many items it updated.
#pragma once

#include "data/models/restaurant/option_template.h"
#include "presentation/kit/card_list_page.h"

#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class CatalogApi;

namespace features::catalog {

class CatalogCard;

// The row's summary: "single choice" or "multiple up to N", "required", the value labels.
QString optionTemplateSummary(const rest::OptionTemplate &optionTemplate);

class OptionTemplatesPage : public CardListPage {
    Q_OBJECT
public:
    OptionTemplatesPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::vector<rest::OptionTemplate> &templates() const { return _templates; }
    std::vector<CatalogCard *> cards() const;

    void openForm(const std::optional<rest::OptionTemplate> &optionTemplate);
    void apply(const rest::OptionTemplate &optionTemplate);
    void sync(const rest::OptionTemplate &optionTemplate);
    void remove(const rest::OptionTemplate &optionTemplate);

private:
    std::vector<QWidget *> _cards();

    std::shared_ptr<CatalogApi> _api;
    std::vector<rest::OptionTemplate> _templates;
};

}  // namespace features::catalog

}  // namespace kelu
