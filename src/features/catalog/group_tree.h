// The item groups as one indented tree: each group followed at once by its whole subtree,
// siblings in the server's order; then every group the walk did not reach (its parent missing,
// or caught in a cycle of parents), in the server's order, each at depth 0. Qt-free.
#pragma once

#include "data/models/catalog/item_group.h"

#include <cstddef>
#include <vector>

namespace kelu::features::catalog {

struct GroupTreeEntry {
    int depth = 0;
    std::size_t index = 0;  // into the groups as given
};

std::vector<GroupTreeEntry> flattenGroups(const std::vector<rest::ItemGroup> &groups);

}  // namespace kelu::features::catalog
