// A file layer under the database engine that gathers the writes to a write-ahead log. The
// engine writes every page of a commit to the log as two small writes (a frame's header, then its
// page), some forty system calls for an ordinary commit. This layer keeps the writes that follow
// one another in memory and hands them to the file in one write when the commit's last frame
// arrives, so the commit's own write reports a failure as before (the engine then rolls back), and
// the frames are in the file before the engine makes them visible to other connections. Anything
// else that touches the log (a read, a sync, a size, a truncation, closing it), and every barrier
// or lock of the connection's shared index, first writes out what is gathered, so the files are
// always what the plain layer would have made of the same calls. A write that rewrites what the
// engine has just read back (the checksums of a commit that rewrote pages in place) goes to the
// file at once: it is the last write of its commit and nothing after it would report on it. A
// write-out that can report to nobody (a barrier) hands its failure to the next call that can
// fail; an unlock is always passed on. Files other than logs pass straight through to the layer
// beneath.
#pragma once

namespace kelu {

// The layer's name for sqlite3_open_v2, over the platform's layer; registered (not as the
// default) on the first call.
const char *walGatheringVfsName();

// The same layer over another registered layer (none: the default), for tests that put a layer
// of their own beneath it; registered once per layer beneath. Null when that layer is unknown.
const char *walGatheringVfsOver(const char *underName);

}  // namespace kelu
