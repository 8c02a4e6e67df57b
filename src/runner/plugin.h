// The base of every plug-in object; the registrar owns it for its own life.
#pragma once

namespace kelu::runner {

class Plugin {
public:
    virtual ~Plugin() = default;
};

}  // namespace kelu::runner
