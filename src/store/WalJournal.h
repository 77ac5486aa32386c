#pragma once
struct sqlite3;

// Puts a store in a write-ahead journal with synchronous=NORMAL and makes its tables with
// `schema` (statements that create what is missing). The journal is checkpointed every 16
// pages (64 KiB) and cut back to 64 KiB when it starts over. Every commit survives a killed process
// at no sync of its own; a power cut may lose the commits since the last checkpoint (at close, or
// as the journal fills, each syncing the journal before the file and the file after), never
// tear one. A new, empty file is switched and given its tables unsynced, its switch journalled
// in memory: it holds nothing a power cut could lose, and a torn one reads as unreadable and is
// replaced. An SQLite result code.
int UseWalJournal(sqlite3* db, const char* schema);
