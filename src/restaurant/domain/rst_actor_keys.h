// RstActorKeys: an actor's permission keys, shared by the copies of the actor. A command's actor
// is copied into every step it passes through (each awaiting step keeps its own), while its keys
// are made once, when the actor is; a copy shares them, and a change (an approver's keys added)
// makes the changed actor a set of its own first. Reads as the set it holds.
#pragma once

#include "restaurant/domain/rst_permission.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace kelu {

class RstActorKeys {
public:
    using KeySet = RstPermission::KeySet;
    using const_iterator = KeySet::const_iterator;
    using iterator = const_iterator;
    using value_type = KeySet::value_type;

    RstActorKeys() = default;
    RstActorKeys(KeySet keys) : _keys(std::make_shared<KeySet>(std::move(keys))) {}  // NOLINT: reads as a set

    std::size_t count(const std::string &key) const { return _keys ? _keys->count(key) : 0; }
    bool empty() const { return !_keys || _keys->empty(); }
    std::size_t size() const { return _keys ? _keys->size() : 0; }
    const_iterator begin() const { return set().begin(); }
    const_iterator end() const { return set().end(); }
    const KeySet &set() const {
        static const KeySet none;
        return _keys ? *_keys : none;
    }

    void insert(const std::string &key) { own().insert(key); }
    template <typename It>
    void insert(It first, It last) {
        if (first != last) own().insert(first, last);
    }

    friend bool operator==(const RstActorKeys &a, const RstActorKeys &b) { return a.set() == b.set(); }
    friend bool operator==(const RstActorKeys &a, const KeySet &b) { return a.set() == b; }
    friend void PrintTo(const RstActorKeys &keys, std::ostream *out) {
        *out << '{';
        const char *between = "";
        for (const std::string &key : keys) *out << std::exchange(between, ", ") << key;
        *out << '}';
    }

private:
    // The set this actor alone holds, copied from the shared one when another holds it too.
    // (Every set is made as a changeable one: the const of the pointer only keeps the sharers
    // from changing it.)
    KeySet &own() {
        if (_keys && _keys.use_count() == 1) return const_cast<KeySet &>(*_keys);
        std::shared_ptr<KeySet> mine = _keys ? std::make_shared<KeySet>(*_keys) : std::make_shared<KeySet>();
        KeySet &keys = *mine;
        _keys = std::move(mine);
        return keys;
    }

    std::shared_ptr<const KeySet> _keys;
};

}  // namespace kelu
