// The item group tree: each group followed by its subtree with siblings in the server's order,
// then orphans, groups caught in a cycle and their descendants at depth 0.
#include "features/catalog/group_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kelu {

namespace {

rest::ItemGroup group(std::int64_t id, const char *name, std::optional<std::int64_t> parent) {
    rest::ItemGroup out;
    out.id = id;
    out.name = name;
    out.parentId = parent;
    return out;
}

// Pairs every flattened entry with its group's name. entry.index points into the vector handed to
// flattenGroups, so names must be read from that same vector.
std::vector<std::pair<std::string, int>> tree(const std::vector<rest::ItemGroup> &groups) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto &entry : features::catalog::flattenGroups(groups)) out.emplace_back(groups[entry.index].name, entry.depth);
    return out;
}

TEST(GroupTreeTest, EachGroupIsFollowedByItsSubtreeInTheServersOrder) {
    // The input runs against the tree: C (parent 2) stands before B (parent 1), which stands
    // before A. D still leads because top groups keep their input order, while B and C wait for
    // their parent.
    const std::vector<rest::ItemGroup> groups = {group(4, "D", std::nullopt), group(3, "C", 2), group(2, "B", 1), group(1, "A", std::nullopt)};
    EXPECT_EQ(tree(groups), (std::vector<std::pair<std::string, int>>{{"D", 0}, {"A", 0}, {"B", 1}, {"C", 2}}));
}

TEST(GroupTreeTest, OrphansAndCyclesFollowTheTreeAtTheTopLevel) {
    // Group 11 names a parent, 99, that is not in the list; 10 hangs on 11 and still gets depth 0,
    // not 1. Groups 20 and 21 name each other, so no top group leads to them. These four keep
    // their input order after root and leaf.
    const std::vector<rest::ItemGroup> groups = {group(10, "orphan-child", 11), group(1, "root", std::nullopt),
                                                 group(11, "orphan", 99), group(20, "x", 21), group(21, "y", 20),
                                                 group(2, "leaf", 1)};
    EXPECT_EQ(tree(groups), (std::vector<std::pair<std::string, int>>{{"root", 0}, {"leaf", 1}, {"orphan-child", 0},
                                                                      {"orphan", 0}, {"x", 0}, {"y", 0}}));
    EXPECT_TRUE(features::catalog::flattenGroups({}).empty());
}

}  // namespace

}  // namespace kelu
