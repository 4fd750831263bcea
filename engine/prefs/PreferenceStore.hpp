// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key-value preference store: one SQLite file, every write committed at once (WAL,
// synchronous=NORMAL) so a crash loses nothing, every read served from an in-memory mirror.
// Not thread-safe: the game uses it from the main thread.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // Opens or creates the file (and its directory). A damaged file is renamed to
    // "<file>.corrupt-<YYYYMMDD-HHMMSS>[-N]", never deleted, and a fresh store starts;
    // recoveredFrom then names the kept file (else it is cleared). Returns nullptr, with a one-line
    // message naming the path in error, when the store cannot be opened or written.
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

    // False when the write did not reach the file; the value read back is then the old one.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Folds the write-ahead log into the database file and syncs it; false if it could not.
    bool Save();

    std::vector<PrefEntry> Entries() const;     // sorted by key
    const std::filesystem::path& path() const;  // empty for an in-memory store

  private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);
    template <class T>
    bool Write(std::string_view key, T value);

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
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace velora
