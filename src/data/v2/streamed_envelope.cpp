#include "data/v2/streamed_envelope.h"

#include <string>
#include <vector>

namespace kelu {

namespace {

// Builds the tree from the parser's events; the elements of root.data.<arrayKey> are built
// apart and handed to the sink as each one closes.
class Builder : public nlohmann::json_sax<Json> {
public:
    Builder(std::string_view arrayKey, const std::function<void()> &onArrayStart,
            const std::function<void(Json &&)> &onElement)
        : _arrayKey(arrayKey), _onArrayStart(onArrayStart), _onElement(onElement) {}

    Json root;
    bool arraySeen = false;
    std::int64_t elements = 0;
    std::string error;

    bool null() override { return scalar(Json()); }
    bool boolean(bool value) override { return scalar(Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(Json(value)); }
    bool number_float(number_float_t value, const string_t &) override { return scalar(Json(value)); }
    bool string(string_t &value) override { return scalar(Json(std::move(value))); }
    bool binary(binary_t &value) override { return scalar(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override {
        const bool isData = _stack.size() == 1 && _stack.back() == &root && _key == "data";
        Json *placed = place(Json::object());
        if (isData) _data = placed;
        _stack.push_back(placed);
        return true;
    }
    bool key(string_t &value) override {
        _key = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }

    bool start_array(std::size_t) override {
        if (_data && _stack.size() == 2 && _stack.back() == _data && _key == _arrayKey) {
            if (!arraySeen && _onArrayStart) _onArrayStart();
            arraySeen = true;
            _stack.push_back(nullptr);  // the streamed array: its elements are built apart
            return true;
        }
        _stack.push_back(place(Json::array()));
        return true;
    }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e) override {
        error = "unreadable reply at byte " + std::to_string(position) + ": " + e.what();
        return false;
    }

private:
    // Puts a new value where the parser is: the root, the element being streamed, the next
    // element of an array or the value of the last key.
    Json *place(Json value) {
        if (_stack.empty()) {
            root = std::move(value);
            return &root;
        }
        Json *top = _stack.back();
        if (!top) {
            _element = std::move(value);
            return &_element;
        }
        if (top->is_array()) {
            top->push_back(std::move(value));
            return &top->back();
        }
        Json &slot = (*top)[_key];
        slot = std::move(value);
        return &slot;
    }

    bool scalar(Json value) {
        place(std::move(value));
        if (!_stack.empty() && !_stack.back()) handOn();
        return true;
    }

    bool close() {
        _stack.pop_back();
        if (!_stack.empty() && !_stack.back()) handOn();  // an element of the streamed array ended
        return true;
    }

    void handOn() {
        ++elements;
        Json element = std::move(_element);
        _element = Json();
        if (_onElement) _onElement(std::move(element));
    }

    std::string_view _arrayKey;
    const std::function<void()> &_onArrayStart;
    const std::function<void(Json &&)> &_onElement;
    std::vector<Json *> _stack;  // the open containers; null stands for the streamed array
    Json *_data = nullptr;       // root.data, once opened
    Json _element;
    std::string _key;
};

}  // namespace

StreamedEnvelope StreamedEnvelope::read(Source bytes, std::string_view arrayKey,
                                        const std::function<void()> &onArrayStart,
                                        const std::function<void(Json &&element)> &onElement) {
    Builder builder(arrayKey, onArrayStart, onElement);
    const bool ok = bytes.stream ? Json::sax_parse(*bytes.stream, &builder)
                                 : Json::sax_parse(bytes.bytes.begin(), bytes.bytes.end(), &builder);
    if (!ok) throw Unreadable(builder.error.empty() ? std::string("unreadable reply") : builder.error);
    StreamedEnvelope out;
    out.envelope = std::move(builder.root);
    out.arraySeen = builder.arraySeen;
    out.elements = builder.elements;
    return out;
}

}  // namespace kelu
