// The texts of many rows held once, their ASCII letters in lower case, to find quickly the rows in
// which a text occurs as SQLite's LIKE and instr() see it: ASCII letters regardless of case (or,
// for a text without one, exactly), every other character as it is. The answers are candidates:
// every row that holds the text is among them, and a row whose texts are not well-formed UTF-8
// (which LIKE reads by its own rules) is always among them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelu {

class FoldedTextRows {
public:
    // Adds a row; rows come in ascending order of their keys. Missing texts hold nothing.
    void add(std::int64_t key, std::initializer_list<std::optional<std::string_view>> texts);

    // Whether a text can be looked for here: well-formed UTF-8 without a NUL (where LIKE ends a
    // pattern), and of a length LIKE accepts.
    static bool searchable(std::string_view needle);

    // Calls `visit` (key) -> bool with the key of each row that may hold `needle` (searchable,
    // not empty), in key order, until it returns false.
    template <typename Visit>
    void forEachHolding(std::string_view needle, Visit &&visit) const {
        const std::string folded = fold(needle);
        std::size_t always = 0;
        std::size_t from = 0;
        while (true) {
            const std::optional<std::size_t> row = nextRow(folded, from);
            const std::int64_t key = row ? _keys[*row] : INT64_MAX;
            for (; always < _always.size() && _always[always] < key; ++always)
                if (!visit(_always[always])) return;
            if (!row) return;
            if (!visit(key)) return;
            from = _ends[*row];
        }
    }

    std::size_t rows() const { return _keys.size() + _always.size(); }
    // The bytes held, for a caller that weighs what it keeps.
    std::size_t bytes() const;

    // The ASCII letters of `text` in lower case.
    static std::string fold(std::string_view text);
    // Whether `text` is well-formed UTF-8 without U+FFFE and U+FFFF.
    static bool wellFormed(std::string_view text);

private:
    // The first row at or after byte `from` of the folded texts that holds `folded`.
    std::optional<std::size_t> nextRow(const std::string &folded, std::size_t from) const;

    std::string _text;              // each row's folded texts, each text followed by kEnd
    std::vector<std::size_t> _ends; // where each row's texts end in _text
    std::vector<std::int64_t> _keys;
    std::vector<std::int64_t> _always; // rows not well-formed, ascending
};

}  // namespace kelu
