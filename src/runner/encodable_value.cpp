/*
 * Gives values the order and equality that map keys need. Both operators first compare the index
 * of the held alternative, then visit the left value, fetch the right one as the same type and
 * hand the pair to the less or equal overloads. Lists and maps call back into these operators for
 * their elements, so nested values are compared recursively.
 */
#include "runner/encodable_value.h"

#include <algorithm>

namespace kelu::runner {

namespace {

template <typename T> bool less(const T &a, const T &b) {
    return a < b;
}

bool less(const EncodableList &a, const EncodableList &b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const EncodableValue &x, const EncodableValue &y) {
                                            return x < y;
                                        });
}

bool less(const EncodableMap &a, const EncodableMap &b) {
    // Entries are compared by key first, and by mapped value only when neither key is less than
    // the other. A map that is a prefix of the other sorts before it.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
            if (x.first < y.first)
                return true;
            if (y.first < x.first)
                return false;
            return x.second < y.second;
        });
}

template <typename T> bool equal(const T &a, const T &b) {
    return a == b;
}

bool equal(const EncodableList &a, const EncodableList &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const EncodableValue &x, const EncodableValue &y) { return x == y; });
}

bool equal(const EncodableMap &a, const EncodableMap &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.first == y.first && x.second == y.second;
    });
}

}  // namespace

bool operator<(const EncodableValue &a, const EncodableValue &b) {
    // The kind outranks the number: int32 5 has index 2 and int64 1 has index 3, so int32 5 sorts
    // first, and int32 1 never equals int64 1.
    if (a.index() != b.index())
        return a.index() < b.index();
    return std::visit(
        [&b](const auto &left) {
            using T = std::decay_t<decltype(left)>;
            // The indexes are equal here, so getIf cannot return null.
            return less(left, *b.getIf<T>());
        },
        a.variant());
}

bool operator==(const EncodableValue &a, const EncodableValue &b) {
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&b](const auto &left) {
            using T = std::decay_t<decltype(left)>;
            return equal(left, *b.getIf<T>());
        },
        a.variant());
}

}  // namespace kelu::runner
