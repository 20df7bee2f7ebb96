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
//   - a file longer than kMaxFileBytes (the rest is not read),
//   - an empty file.
// A trailing '\r' is stripped from each line before it is read.
#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace eng {

class Settings {
public:
    static constexpr const char* kFileName = "settings.txt";
    static constexpr const char* kHeader = "zestoria-settings 1";
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr std::size_t kMaxKeyLength = 100;
    static constexpr int kDamagedCopiesKept = 5;
    static constexpr const char* kDamagedSuffix = ".damaged-";  // settings.txt.damaged-3

    // A key is 1 to kMaxKeyLength printable ASCII characters other than space and '='.
    static bool validKey(const std::string& key);

    // Reads dir/settings.txt, creating dir when missing. An empty dir means memory only
    // (nothing is ever written, nothing logged). Forgets what was held before.
    void open(const std::string& dir);
    // Forgets everything in memory and detaches from any file.
    void reset();

    int getInt(const std::string& key, int absentValue) const;
    // Ignored when the key is not valid. Held in memory until save().
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key) const;
    // Writes everything to disk (atomically). Returns false when it could not; the values
    // stay in memory and the next save tries again. Memory only: writes nothing, true.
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

    std::map<std::string, int> mValues;
    std::string mDir, mPath;
    bool mDamaged = false;
    bool mWritable = true;
    bool mToldUnwritable = false;
};

// The running game's settings.
Settings& settings();

// Parses the text of a settings file into out (cleared first); returns false when any part
// of it was damaged (the readable entries are still in out). Exposed for tests.
bool parseSettings(const std::string& text, std::map<std::string, int>& out);
// The file text for values; invalid keys are left out.
std::string formatSettings(const std::map<std::string, int>& values);

}  // namespace eng
