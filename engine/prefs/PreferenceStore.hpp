// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key-value preference store: one SQLite file, every write committed at once (WAL,
// synchronous=NORMAL) so a crash loses nothing, every read served from an in-memory mirror. In a
// browser the journal is a rollback one and each commit is copied on to IndexedDB
// (BrowserStorage).
// Not thread-safe: the game uses it from the main thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace velora {

enum class PrefType { Int, Float, String };  // the numbers are what the file stores

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int i = 0;      // set when type is Int
    float f = 0;    // set when type is Float
    std::string s;  // set when type is String
};

class PreferenceStore {
  public:
    // Opens or creates the file (and its directory). An existing file that will not open for
    // any reason but a passing one (busy, disk full) is damaged: it is renamed to
    // "<file>.corrupt-<YYYYMMDD-HHMMSS>[-N]", never deleted, and a fresh store starts;
    // recoveredFrom then names the kept file (else it is cleared). A damaged write-ahead log is
    // logged and copied aside with its file, and the sound part of it is kept. Returns nullptr,
    // with a one-line message naming the path in error, when the folder cannot be written or
    // the store cannot be opened.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                                 std::string* error,
                                                 std::filesystem::path* recoveredFrom = nullptr);
    // Same behaviour with no file, for tests and for PlayerPrefs before a profile is bound.
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key missing, or written with another type, gives def.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    // A write that fails is tried once more; when that fails too it is logged as an error,
    // counted in failedWrites() and false is returned; the value read back is then the old one.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Folds the write-ahead log into the database file and syncs it; false if it could not.
    bool Save();

    // Writes (and deletions) that did not reach the file since it was opened, and why the
    // last one failed.
    std::uint64_t failedWrites() const;
    const std::string& lastWriteError() const;

    std::vector<PrefEntry> Entries() const;     // sorted by key
    const std::filesystem::path& path() const;  // empty for an in-memory store

  private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    template <class T>
    bool Write(std::string_view key, T value);
    // Runs a prepared write, once more if it fails; false (logged, counted) if both fail.
    // `what` and `key` name the write in the error line (quoted when there is a key).
    bool Commit(sqlite3_stmt* statement, std::string_view what, std::string_view key = {});

    std::unique_ptr<Impl> impl_;
};

// The class-wide accessor game code calls, like a component engine's PlayerPrefs. It forwards to
// the bound store; with none bound it uses a process-wide in-memory store.
class PlayerPrefs {
  public:
    static void Bind(PreferenceStore* store);  // nullptr goes back to the in-memory store
    static PreferenceStore& Store();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Adds to an int, stopping at the int limits instead of wrapping.
    static void AddInt(std::string_view key, int amount);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    // Of the bound store: what did not reach the file.
    static std::uint64_t FailedWrites();
    static std::string LastWriteError();
};

}  // namespace velora
