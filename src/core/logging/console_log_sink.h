// The developer's view of the log: every record, debug ones included, as one line on stderr.
#pragma once

#include "core/logging/log_sink.h"

namespace kelu {

class ConsoleLogSink : public LogSink {
public:
    void write(const LogRecord &record) override;
};

}  // namespace kelu
