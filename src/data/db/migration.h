// Bringing a freshly opened file to the current schema, then applying the settings of every
// opening:
//   1. A file whose stored version is above the current one was written by a newer program: it
//      is refused (DbError NewerFile) before anything is written to it.
//   2. Version 0 (a new file) gets the create step; any other older version the upgrade steps.
//      Either runs in one transaction together with the write of the new version, so a failure
//      leaves the file at its old version and the next start tries again.
//   3. The before-open settings: WAL journal, NORMAL synchronous, temporary store in memory and
//      a page cache of 16,000 KiB.
#pragma once

namespace kelu {

class DbConnection;

void runMigration(DbConnection &connection);

// The create step alone (every schema entity in order, then the restaurant constraint).
void runCreateStep(DbConnection &connection);

}  // namespace kelu
