// One page of a list from the server: the reply's "data" list and its "pagination" object.
// Qt-free.
#pragma once

#include "base/json/json_utils.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kelu {

template <typename T>
struct Paginated {
    std::vector<T> data;
    std::int64_t currentPage = 1;
    std::int64_t perPage = 0;
    std::int64_t total = 0;
    std::int64_t lastPage = 1;

    // body: the whole reply envelope, holding "data" and "pagination" side by side; each object
    // of "data" goes through `reader`, other elements are skipped.
    template <typename Reader>
    static Paginated fromBody(const Json &body, Reader &&reader) {
        Paginated page;
        page.data = asList(jsonField(body, "data"), std::forward<Reader>(reader));
        const Json pagination = asMap(jsonField(body, "pagination"));
        const auto count = static_cast<std::int64_t>(page.data.size());
        page.currentPage = asInt(jsonField(pagination, "current_page"), 1);
        page.perPage = asInt(jsonField(pagination, "per_page"), count);
        page.total = asInt(jsonField(pagination, "total"), count);
        page.lastPage = asInt(jsonField(pagination, "last_page"), 1);
        return page;
    }
};

}  // namespace kelu
