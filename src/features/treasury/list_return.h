// How the treasury's lists open what a row or the create action leads to: the route is pushed
// over the list, and when the page above closes the list loads again from page 1, after every
// close or only after a save, as each list says.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

namespace kelu {
class ListPage;
}

namespace kelu::features::treasury {

enum class ReloadOn { anyClose, save };

struct ListReturn {
    std::function<void(const std::string &)> push;
    QPointer<ListPage> list;

    void open(const std::string &route, ReloadOn reload) const;
};

}  // namespace kelu::features::treasury
