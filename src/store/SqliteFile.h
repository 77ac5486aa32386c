#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct sqlite3;

// One SQLite store of the data folder, opened for writing in a write-ahead journal. A file that
// is not a database, is corrupt or fails its store's own check is moved aside (with its journal)
// under a new name with one line, and a fresh one is made; nothing is changed in a file before
// it has proved readable. Journal and index files that an earlier read-only session left
// read-only are given the store's own permissions again.
class SqliteFile {
public:
    enum class Result { Ok, Unreadable, Unwritable };
    // A store's own step of the open; it reports failures through Classify or Fail.
    using Step = std::function<Result()>;

    // `logName` starts its log lines ("saved preferences"); `schema` makes the missing tables.
    SqliteFile(std::string logName, const char* schema);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Creates the folder; `check` runs before anything is written, `ready` once the tables
    // are there. Not Ok: Error() says why, and the file is closed.
    Result OpenOrReplace(const std::filesystem::path& file, const Step& check, const Step& ready);
    // Opens `file` read-only as it stands (an unusable journal beside it is passed over) and
    // runs `load`; false when nothing could be read. The connection is closed after, and the
    // open's failure stands.
    bool ReadAsItStands(const std::filesystem::path& file, const Step& load);
    void Close();

    // Sets Error(); a file that is not a database or is corrupt counts as unreadable.
    Result Classify(int code, std::string_view what);
    Result Fail(Result result, std::string error);
    // After a failed write: moves the journal into the file so that the next write starts at
    // the journal's beginning, in the room it already has.
    bool MakeRoom();

    sqlite3* Db() const { return db; }
    const std::string& Error() const { return error; }
    // The last failure was the disk's: it may go once there is room.
    bool OutOfRoom() const { return outOfRoom; }
    const std::string& LogName() const { return logName; }

private:
    Result Open(const std::filesystem::path& file, const Step& check, const Step& ready);
    Result CheckIntegrity();
    bool MoveAside(const std::filesystem::path& file);

    std::string logName;
    const char* schema;
    sqlite3* db = nullptr;
    std::string error;
    bool outOfRoom = false;
};
