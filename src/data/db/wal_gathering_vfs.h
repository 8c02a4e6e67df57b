// A file layer under the database engine that gathers the writes to a write-ahead log. The
// engine writes every page of a commit to the log as two small writes (a frame's header, then its
// page), some forty system calls for an ordinary commit. This layer keeps the writes that follow
// one another in memory and hands them to the file in one write when the commit's last frame
// arrives, so the commit's own write reports a failure as before (the engine then rolls back), and
// the frames are in the file before the engine makes them visible to other connections. Anything
// else that touches the log (a read, a sync, a size, a truncation, closing it), and every barrier
// or lock of the connection's shared index, first writes out what is gathered, so the files are
// always what the plain layer would have made of the same calls. Files other than logs pass
// straight through to the platform's layer.
#pragma once

namespace kelu {

// The layer's name for sqlite3_open_v2; registered (not as the default) on the first call.
const char *walGatheringVfsName();

}  // namespace kelu
