// The common base of every receiver of log records.
#pragma once

namespace kelu {

class LogRecord;

class LogSink {
public:
    virtual ~LogSink() = default;
    // Takes one record. A sink may throw; the logger keeps the failure from its callers.
    virtual void write(const LogRecord &record) = 0;
};

}  // namespace kelu
