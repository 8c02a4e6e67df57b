// The choice of a library template to copy onto an item: one entry per template in the
// library's order, its name and, at the end, its number of values; a template the item already
// carries shows "applied" and cannot be chosen. Dismissing it chooses nothing.
#pragma once

#include "data/models/restaurant/option_template.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu::features::catalog {

class OptionTemplatePicker : public QDialog {
    Q_OBJECT
public:
    OptionTemplatePicker(QWidget *parent, std::vector<rest::OptionTemplate> library, const std::vector<std::int64_t> &applied);
    // The template chosen; it outlives the dialog.
    std::shared_ptr<std::optional<rest::OptionTemplate>> chosen() const { return _chosen; }

private:
    std::vector<rest::OptionTemplate> _library;
    std::shared_ptr<std::optional<rest::OptionTemplate>> _chosen = std::make_shared<std::optional<rest::OptionTemplate>>();
};

QCoro::Task<std::optional<rest::OptionTemplate>> pickOptionTemplate(QWidget *context, std::vector<rest::OptionTemplate> library,
                                                                    std::vector<std::int64_t> applied);

}  // namespace kelu::features::catalog
