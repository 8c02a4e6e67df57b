/*
 * Orders the flat group list for display by indexing the groups under their parent ids and walking
 * down from those without a parent.
 */
#include "features/catalog/group_tree.h"

#include <functional>
#include <map>
#include <optional>

namespace kelu::features::catalog {

std::vector<GroupTreeEntry> flattenGroups(const std::vector<rest::ItemGroup> &groups) {
    // Filled in list order, which keeps siblings in that order; groups without a parent gather
    // under nullopt.
    std::map<std::optional<std::int64_t>, std::vector<std::size_t>> children;
    for (std::size_t i = 0; i < groups.size(); ++i) children[groups[i].parentId].push_back(i);
    std::vector<GroupTreeEntry> out;
    std::vector<bool> placed(groups.size(), false);
    const std::function<void(std::optional<std::int64_t>, int)> walk = [&](std::optional<std::int64_t> parent, int depth) {
        const auto bucket = children.find(parent);
        if (bucket == children.end()) return;
        for (const std::size_t index : bucket->second) {
            // A repeated id could lead back into a walked subtree: each group is placed once.
            if (placed[index]) continue;
            placed[index] = true;
            out.push_back(GroupTreeEntry{depth, index});
            walk(groups[index].id, depth + 1);
        }
    };
    walk(std::nullopt, 0);
    // With ids 1, 2 under 1, and 3 under a missing 9, the walk gives depths 0 and 1, and this loop
    // adds 3 at depth 0.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!placed[i]) out.push_back(GroupTreeEntry{0, i});
    }
    return out;
}

}  // namespace kelu::features::catalog
