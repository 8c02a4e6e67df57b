// CodedOutcome: how a service tells what became of an operation without choosing its words. The code
// names what happened (the area's enum, whose first value `ok` is success); the arguments are
// the values the text of the code inserts, in order; the message is the server's own text where
// a reply carried one. The screen picks the text of the code in the current language from the
// area's text table.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelu {

template <typename Code>
struct CodedOutcome {
    Code code{};
    std::vector<std::string> args;
    std::optional<std::string> message;

    bool ok() const { return code == Code{}; }

    static CodedOutcome success() { return CodedOutcome{}; }
    static CodedOutcome failure(Code code) {
        CodedOutcome out;
        out.code = code;
        return out;
    }
    static CodedOutcome failure(Code code, std::string arg) {
        CodedOutcome out = failure(code);
        out.args.push_back(std::move(arg));
        return out;
    }
    // A failure the server (or the transport under it) explained in its own words.
    static CodedOutcome answered(Code code, std::string message) {
        CodedOutcome out;
        out.code = code;
        out.message = std::move(message);
        return out;
    }

    friend bool operator==(const CodedOutcome &, const CodedOutcome &) = default;
};

}  // namespace kelu
