// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prefs/PreferenceStore.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "engine/core/Debug.hpp"
#include "engine/prefs/SqliteMemory.hpp"
#include "engine/prefs/WalCheck.hpp"

#ifdef __EMSCRIPTEN__
#include "engine/prefs/BrowserStorage.hpp"
#endif

namespace velora {

namespace fs = std::filesystem;

namespace {

// Alternative index == PrefType, which is also the type column's value.
using Value = std::variant<int, float, std::string>;
using Mirror = std::map<std::string, Value, std::less<>>;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Why a connection could not be set up: a damaged file is moved aside, anything else reported.
struct OpenFailure {
    bool corrupt = false;
    std::string reason;
};

// A file that exists but will not open is damaged ("not a database", "unsupported file format",
// "readonly", ...), except for reasons that are about this moment, not the file.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// Another connection's transaction is short (one row); wait a moment for it rather than fail.
constexpr int kBusyTimeoutMs = 250;

// Our own checks fail with a code but leave SQLite's message at "not an error".
std::string Describe(sqlite3* db, int rc) {
    if (!db || sqlite3_errcode(db) == SQLITE_OK) return sqlite3_errstr(rc);
    std::string text = sqlite3_errmsg(db);
    if (const int err = sqlite3_system_errno(db); err != 0) {
        text += " (" + std::generic_category().message(err) + ")";
    }
    return text;
}

Statement Prepare(sqlite3* db, const char* sql, int* rc, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    *rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    return Statement(raw);
}

// An empty view may have a null data pointer, which SQLite would store as NULL, not as "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Runs a statement that returns one text row (a PRAGMA) and gives that text.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
    int rc = SQLITE_OK;
    const Statement statement = Prepare(db, sql, &rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    *result = ColumnText(statement.get(), 0);
    return SQLITE_OK;
}

int CheckIntegrity(sqlite3* db) {
    std::string verdict;
    const int rc = QueryText(db, "PRAGMA integrity_check", &verdict);
    if (rc != SQLITE_OK) return rc;
    return verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

// Emscripten's file system cannot share the memory a write-ahead log's index needs. There a
// rollback journal, gone again once each write commits, leaves only the database file to copy
// to the browser's storage.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalPragma = "PRAGMA journal_mode=DELETE";
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
constexpr const char* kJournalMode = "wal";
#endif

// SQLite keeps the old journal mode, without an error, where it cannot create the log file.
int SetJournalMode(sqlite3* db) {
    std::string mode;
    const int rc = QueryText(db, kJournalPragma, &mode);
    if (rc != SQLITE_OK) return rc;
    return mode == kJournalMode ? SQLITE_OK : SQLITE_CANTOPEN;
}

// In a browser a committed write is in memory until the folder is copied to IndexedDB.
void Persist([[maybe_unused]] const fs::path& path) {
#ifdef __EMSCRIPTEN__
    if (!path.empty()) BrowserStorage::Persist();
#endif
}

int CreateSchema(sqlite3* db) {
    return sqlite3_exec(db,
                        "PRAGMA synchronous=NORMAL;"
                        "CREATE TABLE IF NOT EXISTS prefs ("
                        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                        ") WITHOUT ROWID;",
                        nullptr, nullptr, nullptr);
}

std::optional<Value> ReadValue(sqlite3_stmt* row, int typeColumn, int valueColumn) {
    switch (sqlite3_column_int(row, typeColumn)) {
        case static_cast<int>(PrefType::Int):
            return Value(sqlite3_column_int(row, valueColumn));
        case static_cast<int>(PrefType::Float):
            // SQLite stores a NaN as NULL.
            if (sqlite3_column_type(row, valueColumn) == SQLITE_NULL) {
                return Value(std::numeric_limits<float>::quiet_NaN());
            }
            return Value(static_cast<float>(sqlite3_column_double(row, valueColumn)));
        case static_cast<int>(PrefType::String):
            return Value(ColumnText(row, valueColumn));
    }
    return std::nullopt;  // a type this build does not know: leave the row alone
}

int LoadMirror(sqlite3* db, Mirror* mirror) {
    int rc = SQLITE_OK;
    const Statement rows = Prepare(db, "SELECT key, type, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (auto value = ReadValue(rows.get(), 1, 2)) {
            mirror->insert_or_assign(ColumnText(rows.get(), 0), std::move(*value));
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, index, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, index, *f);
    } else {
        BindText(statement, index, std::get<std::string>(value));
    }
}

template <class T>
const T* Find(const Mirror& mirror, std::string_view key) {
    const auto it = mirror.find(key);
    return it == mirror.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path UnusedCorruptName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + LocalStamp();
    fs::path name = base;
    for (int n = 1; Exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The log and index beside the file go with it, so a fresh store cannot replay an old log.
bool MoveAside(const fs::path& file, fs::path* kept, std::string* reason) {
    *kept = UnusedCorruptName(file);
    std::error_code ec;
    fs::rename(file, *kept, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        if (!ec && Exists(side)) fs::rename(side, kept->string() + suffix, ec);
    }
    if (ec) *reason = "cannot move the damaged file aside: " + ec.message();
    return !ec;
}

// SQLite replays a log up to its first damaged frame and drops the rest without a word; say so,
// and keep copies of both files as they were, before the replay folds the good part in.
void KeepDamagedLog(const fs::path& file) {
    const fs::path wal = file.string() + "-wal";
    std::string damage = WalCheck::Damage(wal);
    std::error_code ec;
    const bool empty = fs::file_size(file, ec) == 0 && !ec;
    const bool logged = fs::file_size(wal, ec) > 0 && !ec;
    // SQLite takes an empty file for a new database and throws its log away.
    if (damage.empty() && empty && logged) damage = "the profile it belongs to is empty";
    if (damage.empty()) {
        // Nothing to keep: a game killed before its first write leaves this, so does a disk.
        if (empty)
            Debug::LogWarning("The profile " + file.string() + " is empty; a new one starts");
        return;
    }
    const fs::path kept = UnusedCorruptName(file);
    fs::copy_file(file, kept, ec);
    if (!ec) fs::copy_file(wal, kept.string() + "-wal", ec);
    Debug::LogError("The profile's write-ahead log " + wal.string() + " is damaged (" + damage +
                    "); the writes after that point are lost. " +
                    (ec ? "It could not be copied aside: " + ec.message()
                        : "Both files were kept as " + kept.string() + "[-wal]"));
}

std::unique_ptr<PreferenceStore> Fail(std::string* error, const fs::path& file,
                                      const std::string& reason) {
    if (error) *error = "cannot open the preference store at " + file.string() + ": " + reason;
    return nullptr;
}

}  // namespace

struct PreferenceStore::Impl {
    fs::path path;
    Db db;
    Mirror mirror;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    std::uint64_t failedWrites = 0;
    std::string lastError;

    // Opens the database at name (a file path or ":memory:") ready for use, or says why not.
    static std::unique_ptr<Impl> Connect(const std::string& name, bool onDisk,
                                         OpenFailure* failure);

  private:
    int Setup(bool onDisk);
    int PrepareWrites();
};

std::unique_ptr<PreferenceStore::Impl> PreferenceStore::Impl::Connect(const std::string& name,
                                                                      bool onDisk,
                                                                      OpenFailure* failure) {
    SqliteMemory::Install();
    auto impl = std::make_unique<Impl>();
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl->db.reset(raw);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = impl->Setup(onDisk);
    if (rc == SQLITE_OK) return impl;
    failure->corrupt = IsDamage(rc);
    failure->reason = Describe(raw, rc);
    return nullptr;
}

int PreferenceStore::Impl::Setup(bool onDisk) {
    sqlite3* handle = db.get();
    // Closing must not fold a log into a file we may yet keep aside untouched.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int rc = CheckIntegrity(handle);
    if (rc == SQLITE_OK && sqlite3_db_readonly(handle, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK && onDisk) rc = SetJournalMode(handle);
    if (rc == SQLITE_OK) rc = CreateSchema(handle);
    if (rc == SQLITE_OK) rc = LoadMirror(handle, &mirror);
    if (rc == SQLITE_OK) rc = PrepareWrites();
    if (rc == SQLITE_OK) sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return rc;
}

int PreferenceStore::Impl::PrepareWrites() {
    int rc = SQLITE_OK;
    const auto prepare = [&](Statement* statement, const char* sql) {
        if (rc == SQLITE_OK) *statement = Prepare(db.get(), sql, &rc, SQLITE_PREPARE_PERSISTENT);
    };
    prepare(&upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    prepare(&remove, "DELETE FROM prefs WHERE key = ?1");
    prepare(&removeAll, "DELETE FROM prefs");
    return rc;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file, std::string* error,
                                                       fs::path* recoveredFrom) {
    if (recoveredFrom) recoveredFrom->clear();
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    if (!ec) fs::create_directories(absolute.parent_path(), ec);
    if (ec) return Fail(error, file, "cannot create its directory: " + ec.message());
    // SQLite would report only its last fallback attempt, which hides the real cause.
    if (access(absolute.parent_path().c_str(), W_OK | X_OK) != 0) {
        return Fail(error, file,
                    "its directory is not writable: " + std::generic_category().message(errno));
    }

    std::error_code statError;
    const bool existed = fs::is_regular_file(absolute, statError);
    if (existed) KeepDamagedLog(absolute);
    OpenFailure failure;
    auto impl = Impl::Connect(absolute.string(), true, &failure);
    if (!impl && existed && failure.corrupt) {
        fs::path kept;
        if (!MoveAside(absolute, &kept, &failure.reason)) return Fail(error, file, failure.reason);
        if (recoveredFrom) *recoveredFrom = kept;
        impl = Impl::Connect(absolute.string(), true, &failure);
    }
    if (!impl) return Fail(error, file, failure.reason);
    impl->path = file;
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    OpenFailure failure;
    auto impl = Impl::Connect(":memory:", false, &failure);
    // Only running out of memory gets here.
    if (!impl) throw std::runtime_error("in-memory preference store: " + failure.reason);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(std::string_view key, int def) const {
    const int* value = Find<int>(impl_->mirror, key);
    return value ? *value : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const float* value = Find<float>(impl_->mirror, key);
    return value ? *value : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
    const std::string* value = Find<std::string>(impl_->mirror, key);
    return value ? *value : std::string(def);
}

bool PreferenceStore::Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (rc == SQLITE_DONE) {
            Persist(impl_->path);
            return true;
        }
        impl_->lastError = Describe(impl_->db.get(), rc);
    }
    ++impl_->failedWrites;
    const std::string named =
        std::string(what) + (key.empty() ? std::string() : "'" + std::string(key) + "'");
    Debug::LogError("Could not save " + named + " to " +
                    (impl_->path.empty() ? std::string("the profile") : impl_->path.string()) +
                    ": " + impl_->lastError);
    return false;
}

template <class T>
bool PreferenceStore::Write(std::string_view key, T value) {
    Value stored(std::move(value));
    sqlite3_stmt* statement = impl_->upsert.get();
    BindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, static_cast<int>(stored.index()));
    BindValue(statement, 3, stored);
    if (!Commit(statement, "", key)) return false;
    // A key written before keeps its node, so a ride's repeated writes allocate nothing.
    if (const auto it = impl_->mirror.find(key); it != impl_->mirror.end())
        it->second = std::move(stored);
    else
        impl_->mirror.emplace(std::string(key), std::move(stored));
    return true;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Write(key, value);
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return Write(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return impl_->mirror.find(key) != impl_->mirror.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return;
    BindText(impl_->remove.get(), 1, key);
    if (Commit(impl_->remove.get(), "the deletion of ", key)) impl_->mirror.erase(it);
}

void PreferenceStore::DeleteAll() {
    if (Commit(impl_->removeAll.get(), "the deletion of every key")) impl_->mirror.clear();
}

bool PreferenceStore::Save() {
    // With synchronous=NORMAL a checkpoint syncs the log before copying and the file after.
    const bool saved =
        sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                  nullptr) == SQLITE_OK;
    Persist(impl_->path);
    return saved;
}

std::uint64_t PreferenceStore::failedWrites() const {
    return impl_->failedWrites;
}

const std::string& PreferenceStore::lastWriteError() const {
    return impl_->lastError;
}

std::vector<PrefEntry> PreferenceStore::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) {
        PrefEntry& entry = entries.emplace_back();
        entry.key = key;
        entry.type = static_cast<PrefType>(value.index());
        if (const int* i = std::get_if<int>(&value)) entry.i = *i;
        if (const float* f = std::get_if<float>(&value)) entry.f = *f;
        if (const std::string* s = std::get_if<std::string>(&value)) entry.s = *s;
    }
    return entries;
}

const fs::path& PreferenceStore::path() const {
    return impl_->path;
}

namespace {
PreferenceStore* g_bound = nullptr;
}  // namespace

void PlayerPrefs::Bind(PreferenceStore* store) {
    g_bound = store;
}

PreferenceStore& PlayerPrefs::Store() {
    if (g_bound) return *g_bound;
    static const std::unique_ptr<PreferenceStore> fallback = PreferenceStore::InMemory();
    return *fallback;
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::AddInt(std::string_view key, int amount) {
    const long long sum = static_cast<long long>(GetInt(key)) + amount;
    SetInt(key, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}
std::uint64_t PlayerPrefs::FailedWrites() {
    return Store().failedWrites();
}
std::string PlayerPrefs::LastWriteError() {
    return Store().lastWriteError();
}

}  // namespace velora
