// Stored settings: whole numbers by string key, kept in one file in the player's data
// directory and written only on save().
//
// save() is atomic: the new contents go to a temporary file that is flushed to disk and
// then renamed over the old one, so a crash at any moment leaves either the old or the new
// settings, never a broken file.
//
// A damaged file never stops the game: every line that cannot be read counts as absent,
// and a clean file holding the readable entries is saved at once, atomically like any save,
// so the place holds the damaged file or the clean one at every moment. Only after that
// save is a copy of the damaged file kept as settings.txt.damaged-N, N one more than any
// copy already there: a copy never replaces another, and the kDamagedCopiesKept newest
// stay. One line is logged. Something other than a regular file at settings.txt (a FIFO, a
// device) is not read: it counts as absent, is replaced by a fresh file, and logs one line.
// When the directory cannot be written, the game keeps its settings in memory and logs that
// once.
//
// Another copy of the game may share the directory (a second window) and save in between.
// So save() first reads what is on disk, under a lock of the directory
// (settings.txt.lock), and merges: a key this copy changed since it last read or wrote the
// file takes this copy's value; any other key takes the file's, so another copy's changes
// are kept; and where the rules give a join (a level's status, which only goes up), the
// two are joined whoever changed them. What was written is what is held from then on.
//
// The rules also say what the game knows: a value out of its range is brought to the
// nearest sound one when read (from the file at open or at a save), logged once and saved
// sound; and a save that would pass kMaxFileBytes leaves out keys the game does not know
// (never one it knows), the last in sorted order first, and says so once, rather than
// write a file that could not be read back.
//
// The file (plain text, '\n' line ends, keys in sorted order):
//
//     zestoria-settings 1
//     mua=3
//     pbh1=6
//     end 2 9d7448b8
//
// The last line carries the number of entry lines and the FNV-1a 32-bit hash (8 lowercase
// hex digits) of every byte before it, so a truncated or altered file is detected.
// What counts as damage, each line read on its own merits:
//   - a missing or unknown first line (entries are still read),
//   - an entry that is not key=value with a valid key and a 32-bit decimal value ("-5",
//     "0" and "12" are fine; "+5", " 5", "5x", "0x10", "" and out-of-range numbers are not),
//   - a key given twice (the last one wins),
//   - a missing end line, a wrong count or hash, anything after the end line, a last line
//     without '\n' (dropped, since it may have been cut short),
//   - a file longer than kMaxFileBytes (the rest is not read; its kept copy is the part
//     read, and the log says it was cut),
//   - an empty file.
// A trailing '\r' is stripped from each line before it is read.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace eng {

// What the game knows of its keys (the progress store gives them; empty members: none).
struct SettingsRules {
    // Keys the game reads: never left out of a save.
    std::function<bool(const std::string& key)> known;
    // The nearest sound value for value under key (value itself when it is sound).
    std::function<int(const std::string& key, int value)> sound;
    // For keys that only go forward (a level's status): both copies' sound values joined.
    // nullopt for every other key.
    std::function<std::optional<int>(const std::string& key, int mine, int theirs)> join;
};

class Settings {
public:
    static constexpr const char* kFileName = "settings.txt";
    static constexpr const char* kLockName = "settings.txt.lock";
    static constexpr const char* kHeader = "zestoria-settings 1";
    // One bound for writing and reading: the data directory's.
    static constexpr std::size_t kMaxFileBytes = platform::kMaxDataFileBytes;
    static constexpr std::size_t kMaxKeyLength = 100;
    static constexpr int kDamagedCopiesKept = 5;
    static constexpr const char* kDamagedSuffix = ".damaged-";  // settings.txt.damaged-3

    // A key is 1 to kMaxKeyLength printable ASCII characters other than space and '='.
    static bool validKey(const std::string& key);

    // Reads dir/settings.txt, creating dir when missing. An empty dir means memory only
    // (nothing is ever written, nothing logged). Forgets what was held before.
    void open(const std::string& dir);
    // Forgets everything in memory and detaches from any file (the rules stay).
    void reset();
    // The rules for the next open and every save; set before open().
    void setRules(SettingsRules rules) { mRules = std::move(rules); }

    int getInt(const std::string& key, int absentValue) const;
    // Ignored when the key is not valid. Held in memory until save().
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    // Merges with the file as it is now and writes the result (atomically), which is held
    // from then on. Returns false when it could not; the values stay in memory and the next
    // save tries again. Memory only: writes nothing, true.
    bool save();

    const std::string& path() const { return mPath; }
    const std::map<std::string, int>& values() const { return mValues; }
    bool damagedOnLoad() const { return mDamaged; }
    // False after creating the directory or the last save failed.
    bool writable() const { return mWritable; }

private:
    void recover(const std::string& damagedText);
    std::string keepDamagedCopy(const std::string& damagedText);
    void noteUnwritable();
    // Brings every value of values into range; the keys changed, as "key old→new".
    std::vector<std::string> makeSound(std::map<std::string, int>& values) const;
    std::map<std::string, int> mergedWith(const std::map<std::string, int>& disk) const;
    // The file text for values, leaving out unknown keys (from the last) while it would pass
    // kMaxFileBytes; how many were left out in dropped.
    std::string fittedText(std::map<std::string, int>& values, std::size_t& dropped) const;

    SettingsRules mRules;
    std::map<std::string, int> mValues;
    // What the file held when this copy last read or wrote it: a key whose value differs
    // from this was changed here.
    std::map<std::string, int> mBase;
    std::string mDir, mPath;
    bool mDamaged = false;
    bool mWritable = true;
    bool mToldUnwritable = false;
    bool mToldDropped = false;
    bool mToldUnlocked = false;
};

// The running game's settings.
Settings& settings();

// Parses the text of a settings file into out (cleared first); returns false when any part
// of it was damaged (the readable entries are still in out). Exposed for tests.
bool parseSettings(const std::string& text, std::map<std::string, int>& out);
// The file text for values; invalid keys are left out.
std::string formatSettings(const std::map<std::string, int>& values);

}  // namespace eng
