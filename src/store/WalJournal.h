#pragma once
struct sqlite3;

// Puts a store in a write-ahead journal with synchronous=NORMAL: every commit survives a killed
// process at no sync of its own; a power cut may lose the commits since the last checkpoint
// (at close, or as the journal fills), never tear one. A new, empty file turns to WAL unsynced:
// it holds nothing that a power cut could lose, and a torn one reads as unreadable and is
// replaced. An SQLite result code.
int UseWalJournal(sqlite3* db);
