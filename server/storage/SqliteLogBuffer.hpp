#pragma once

namespace server {

// The name of an SQLite file system (registered on first use) that gathers what a connection
// appends to its write-ahead log and writes it in one system call, where SQLite makes two for
// every page (a frame's header and its page). What a commit appended reaches the log file before
// the commit returns, and before the commit's frames are made visible to other connections, so
// readers, the checkpointer and the log's flusher find it there; a failed write fails the commit.
// The database file itself, and every other file, is written as SQLite asks.
const char* bufferedLogFileSystem();

}  // namespace server
