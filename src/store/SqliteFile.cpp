#include "store/SqliteFile.h"

#include "platform/Log.h"
#include "store/Statement.h"
#include "store/WalJournal.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace {
// A second instance holding the write lock must not hang the frame for long.
constexpr int kBusyTimeoutMs = 250;

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::string name = file.string();
    name += suffix;
    return name;
}

// A file: URI of `file`; the characters a URI gives meaning to are escaped.
std::string FileUri(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error);
    std::string uri = "file:";
    for (const unsigned char c : (error ? file : full).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        } else {
            uri += char(c);
        }
    }
    return uri;
}

// A session on a read-only file makes its journal and index with the file's permissions, and
// SQLite then opens them read-only for good: once the file is writable again, so are they.
void MatchSideFiles(const std::filesystem::path& file) {
    struct stat main {};
    if (stat(file.c_str(), &main) != 0 || access(file.c_str(), W_OK) != 0) {
        return;
    }
    for (const char* side : {"-wal", "-shm"}) {
        const std::filesystem::path path = WithSuffix(file, side);
        if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) {
            chmod(path.c_str(), main.st_mode & 0777);
        }
    }
}
} // namespace

SqliteFile::SqliteFile(std::string logName, const char* schema)
    : logName(std::move(logName)), schema(schema) {}

SqliteFile::~SqliteFile() {
    Close();
}

SqliteFile::Result SqliteFile::OpenOrReplace(const std::filesystem::path& file, const Step& check,
                                             const Step& ready) {
    std::error_code code;
    std::filesystem::create_directories(file.parent_path(), code);
    if (code) {
        return Fail(Result::Unwritable, "cannot create the folder: " + code.message());
    }
    Result result = Open(file, check, ready);
    if (result == Result::Unreadable) {
        Close();
        result = MoveAside(file) ? Open(file, check, ready) : Result::Unwritable;
    }
    if (result != Result::Ok) {
        Close();
    }
    return result;
}

SqliteFile::Result SqliteFile::Open(const std::filesystem::path& file, const Step& check,
                                    const Step& ready) {
    std::error_code code;
    if (std::filesystem::exists(file, code) && !std::filesystem::is_regular_file(file, code)) {
        return Fail(Result::Unreadable, "not a regular file");
    }
    MatchSideFiles(file);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int opened = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
        opened != SQLITE_OK) {
        return Classify(opened, "open");
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Fail(Result::Unwritable, "the file is read-only");
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file proves readable, closing must not checkpoint a journal into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const Step integrity = [this] { return CheckIntegrity(); };
    const Step setup = [this] {
        const int made = UseWalJournal(db, schema);
        return made == SQLITE_OK ? Result::Ok : Classify(made, "journal and schema");
    };
    for (const Step* step : {&integrity, &check, &setup, &ready}) {
        if (const Result result = (*step)(); result != Result::Ok) {
            return result;
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Result::Ok;
}

SqliteFile::Result SqliteFile::Classify(int code, std::string_view what) {
    const int primary = code & 0xff;
    const Result result =
        Fail(primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Result::Unreadable
                                                                   : Result::Unwritable,
             std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    // A full disk fails as itself, or as an index that cannot be given its room.
    outOfRoom = primary == SQLITE_FULL || primary == SQLITE_IOERR;
    return result;
}

SqliteFile::Result SqliteFile::Fail(Result result, std::string reason) {
    error = std::move(reason);
    outOfRoom = false;
    return result;
}

SqliteFile::Result SqliteFile::CheckIntegrity() {
    Statement check(db, "PRAGMA integrity_check(1)");
    std::string verdict;
    while (check.Row()) {
        verdict = check.Text(0);
    }
    if (check.Code() != SQLITE_DONE) {
        return Classify(check.Code(), "integrity check");
    }
    return verdict == "ok" ? Result::Ok : Fail(Result::Unreadable, "integrity check: " + verdict);
}

bool SqliteFile::MakeRoom() {
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
           SQLITE_OK;
}

bool SqliteFile::MoveAside(const std::filesystem::path& file) {
    const std::string stamp = ".unreadable-" + std::to_string(std::time(nullptr));
    std::filesystem::path target = WithSuffix(file, stamp);
    std::error_code code;
    for (int n = 2; std::filesystem::exists(target, code); ++n) {
        target = WithSuffix(file, stamp + "-" + std::to_string(n));
    }
    std::filesystem::rename(file, target, code);
    if (code) {
        error = "unreadable (" + error + ") and cannot be moved aside: " + code.message();
        return false;
    }
    // Its journal and index go with it, so the moved copy stays a complete set.
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::rename(WithSuffix(file, side), WithSuffix(target, side), code);
    }
    Log::Write(logName + ": " + file.string() + " could not be read (" + error + "); moved it to " +
               target.string() + " and started a fresh store");
    return true;
}

bool SqliteFile::ReadAsItStands(const std::filesystem::path& file, const Step& load) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) {
        return false;
    }
    // An unusable journal beside it (a folder, an unwritable index) still lets the main file
    // be read as it stands.
    const std::string reason = error;
    const bool full = outOfRoom;
    bool loaded = false;
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = FileUri(file) + "?" + mode;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        loaded =
            sqlite3_open_v2(uri.c_str(), &db, flags, nullptr) == SQLITE_OK && load() == Result::Ok;
        Close();
        if (loaded) {
            break;
        }
    }
    error = reason;
    outOfRoom = full;
    return loaded;
}

void SqliteFile::Close() {
    // A store's statements may outlive a failed open by a moment: closed once they are gone.
    sqlite3_close_v2(db);
    db = nullptr;
}
