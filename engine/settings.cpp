/*
 * Keeps named whole numbers in memory and in a text file made of a header, key=value lines and an
 * end line holding the entry count and a hash of what precedes it. Opening reads the file, brings
 * values into range through the rules and remembers the result as the base. Setting a value
 * changes memory only; saving re-reads the file under a lock, merges it with memory against that
 * base and replaces it atomically. A file that fails its check still yields its readable entries,
 * is rewritten from them, and its old bytes go to a numbered copy. With no path set, values live
 * in memory and saving reports success.
 */
#include "engine/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/platform.h"

namespace eng {

namespace {

// The multiplication wraps modulo 2^32, as FNV-1a expects. Reading through unsigned char gives
// bytes above 127 the same hash whether plain char is signed or not.
uint32_t fnv1a(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// The digits must stay lowercase and padded to eight, since parseEndLine takes nothing else. The
// longest line, with a 20-digit count, is 34 characters, so it fits the buffer.
std::string endLine(std::size_t entryLines, std::string_view before) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "end %zu %08x\n", entryLines, unsigned(fnv1a(before)));
    return buf;
}

// Banning '=' lets the first '=' of a line split key from value, and banning blanks and control
// characters keeps an entry on one line. Bytes of non-ASCII text compare above '~' and are
// refused.
bool validKeyView(std::string_view key) {
    if (key.empty() || key.size() > Settings::kMaxKeyLength) return false;
    for (unsigned char c : key)
        if (c <= ' ' || c > '~' || c == '=') return false;
    return true;
}

// The whole text must be the number: "12x", "+5", " 5" and anything outside 32 bits fail. On
// failure out may be unset or hold a partial result (12 for "12x"), so callers must not use it.
bool parseInt(std::string_view s, int32_t& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// "end <count> <8 hex digits>"
bool parseEndLine(std::string_view line, std::size_t& count, uint32_t& hash) {
    if (line.substr(0, 4) != "end ") return false;
    line.remove_prefix(4);
    std::size_t space = line.find(' ');
    // For "end 2 0a1b2c3d" the rest is "2 0a1b2c3d": 10 characters with the space at 1, leaving
    // exactly 8 for the hash. npos is tested first so that the subtraction is meaningful.
    if (space == std::string_view::npos || space == 0 || line.size() - space - 1 != 8) return false;
    auto digits = line.substr(0, space), hex = line.substr(space + 1);
    // from_chars in base 16 would also take uppercase, which endLine never writes.
    for (char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    auto [e1, ec1] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    auto [e2, ec2] = std::from_chars(hex.data(), hex.data() + hex.size(), hash, 16);
    return ec1 == std::errc() && e1 == digits.data() + digits.size() && ec2 == std::errc() &&
           e2 == hex.data() + hex.size();
}

// dir must not be empty, because back() on an empty string is undefined; open returns early in
// that case.
std::string joinPath(const std::string& dir, const char* name) {
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

bool Settings::validKey(const std::string& key) { return validKeyView(key); }

// True only for an intact file: header first, every entry valid, no key twice, and a matching end
// line as the last thing in it. On false, out still holds the entries that could be read, so
// callers can salvage them. Empty text is false, as it has no end line.
bool parseSettings(const std::string& text, std::map<std::string, int>& out) {
    out.clear();
    std::string_view t = text;
    bool ok = true;
    if (t.size() > Settings::kMaxFileBytes) {
        t = t.substr(0, Settings::kMaxFileBytes);
        ok = false;
    }
    bool ended = false;
    std::size_t pos = 0, entryLines = 0;
    while (pos < t.size()) {
        std::size_t nl = t.find('\n', pos);
        if (nl == std::string_view::npos) {
            ok = false;  // no line end: it may have been cut short
            break;
        }
        std::size_t lineStart = pos;
        std::string_view line = t.substr(pos, nl - pos);
        pos = nl + 1;
        // Only the parsed line loses its '\r'; the hash runs over the raw bytes. A file whose line
        // ends were converted therefore gives its values but no longer matches its hash.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineStart == 0) {
            if (line == Settings::kHeader) continue;
            ok = false;  // no header: still read whatever entries there are
        }
        std::size_t count;
        uint32_t hash;
        if (parseEndLine(line, count, hash)) {
            ended = true;
            if (count != entryLines || hash != fnv1a(t.substr(0, lineStart)) || pos != t.size()) ok = false;
            break;
        }
        // Blank and malformed lines count too, since the end line's number is compared with lines
        // present, not with entries accepted.
        ++entryLines;
        std::size_t eq = line.find('=');
        int32_t value;
        if (eq == std::string_view::npos || !validKeyView(line.substr(0, eq)) ||
            !parseInt(line.substr(eq + 1), value)) {
            ok = false;
            continue;
        }
        // When a key appears twice the later value wins, and the file counts as damaged.
        auto [it, fresh] = out.insert_or_assign(std::string(line.substr(0, eq)), value);
        if (!fresh) ok = false;
    }
    return ok && ended;
}

std::string formatSettings(const std::map<std::string, int>& values) {
    std::string text = std::string(Settings::kHeader) + "\n";
    std::size_t lines = 0;
    for (const auto& [key, value] : values) {
        if (!validKeyView(key)) continue;
        text += key;
        text += '=';
        text += std::to_string(value);
        text += '\n';
        ++lines;
    }
    // The hash is computed before the append, so it covers the header and entries but not the end
    // line, just as parseSettings checks it.
    text += endLine(lines, text);
    return text;
}

// Rules have to be in place before this call for loaded values to be brought into range, and reset
// leaves them alone. An absent file gives no problem text, so nothing is written until a save.
void Settings::open(const std::string& dir) {
    reset();
    if (dir.empty()) return;
    mDir = dir;
    mPath = joinPath(dir, kFileName);
    if (!platform::makeDirs(mDir)) noteUnwritable();
    std::string problem;
    auto text = platform::readDataFile(mPath, &problem);
    if (!text) {
        // Not a file that can be read (a FIFO, a device): start afresh with a file of our own
        // there. A save that fails says so itself.
        if (!problem.empty() && save()) logLine("settings: " + mPath + " " + problem + "; replaced it with a fresh one");
        return;
    }
    bool clean = parseSettings(*text, mValues);
    std::vector<std::string> fixed = makeSound(mValues);
    // Taken after the range fixes, so a corrected value does not look like a change made by this
    // copy when a save merges.
    mBase = mValues;
    if (!fixed.empty()) {
        std::string list;
        for (const std::string& f : fixed) list += (list.empty() ? "" : ", ") + f;
        logLine("settings: " + mPath + " held " + std::to_string(fixed.size()) +
                " values out of range; brought them into range (" + list + ")");
    }
    if (clean) {
        if (!fixed.empty()) save();
        return;
    }
    mDamaged = true;
    recover(*text);
}

std::vector<std::string> Settings::makeSound(std::map<std::string, int>& values) const {
    std::vector<std::string> changed;
    if (!mRules.sound) return changed;
    for (auto& [key, value] : values) {
        int sound = mRules.sound(key, value);
        if (sound == value) continue;
        changed.push_back(key + " " + std::to_string(value) + " to " + std::to_string(sound));
        value = sound;
    }
    return changed;
}

// A three-way merge in which the join rule, if it gives an answer, comes first. Otherwise, with
// base 3 and disk 4, a value of 5 here was changed here and 5 wins, while a value still at 3
// yields to the disk's 4. A key missing from the disk is put back.
std::map<std::string, int> Settings::mergedWith(const std::map<std::string, int>& disk) const {
    std::map<std::string, int> out = disk;  // what another copy added or changed stays
    for (const auto& [key, mine] : mValues) {
        auto theirs = disk.find(key);
        if (theirs == disk.end()) {
            out[key] = mine;
            continue;
        }
        if (mRules.join) {
            if (std::optional<int> joined = mRules.join(key, mine, theirs->second)) {
                out[key] = *joined;
                continue;
            }
        }
        auto base = mBase.find(key);
        if (base == mBase.end() || base->second != mine) out[key] = mine;  // changed here: this copy's
    }
    return out;
}

std::string Settings::fittedText(std::map<std::string, int>& values, std::size_t& dropped) const {
    dropped = 0;
    std::string text = formatSettings(values);
    std::size_t size = text.size();
    if (size <= kMaxFileBytes) return text;
    // Drops keys from the end of the sorted map, passing over those the rules know, so the text
    // can stay over the bound if known keys alone exceed it. An entry "lives=12" frees 5 + 2 + 2 =
    // 9 bytes. The caller's map shrinks as well, so memory matches what is written.
    for (auto it = values.end(); it != values.begin() && size > kMaxFileBytes;) {
        --it;
        if (mRules.known && mRules.known(it->first)) continue;
        size -= it->first.size() + std::to_string(it->second).size() + 2;  // "key=value\n"
        it = values.erase(it);
        ++dropped;
    }
    return formatSettings(values);
}

void Settings::recover(const std::string& damagedText) {
    // Counted before the save, which replaces mValues with the merged map.
    const std::string readable = std::to_string(mValues.size()) + " readable entries";
    // The readable values reach the disk before anything else happens, so that a failed save
    // or a kill at any moment leaves the damaged file or the clean one, never neither.
    if (!save()) {
        logLine("settings: " + mPath + " was damaged; " + readable + " carried over, the file is left as it was");
        return;
    }
    std::string copy = keepDamagedCopy(damagedText);
    // What was read of a file past the bound is all there is to keep.
    const std::string cut = damagedText.size() > kMaxFileBytes
                                ? " (only its first " + std::to_string(damagedText.size()) +
                                      " bytes: it was larger than " + std::to_string(kMaxFileBytes) + " and the rest is cut)"
                                : "";
    if (copy.empty())
        logLine("settings: " + mPath + " was damaged and could not be kept aside; " + readable + " carried over");
    else
        logLine("settings: " + mPath + " was damaged; kept it as " + copy + cut + ", " + readable + " carried over");
}

// Removes the copies that would fall out of the newest kDamagedCopiesKept, then writes the
// damaged bytes to settings.txt.damaged-N, N above every copy there. The path written, ""
// on failure.
std::string Settings::keepDamagedCopy(const std::string& damagedText) {
    const std::string prefix = std::string(kFileName) + kDamagedSuffix;
    std::vector<int> numbers;
    for (const std::string& name : platform::listDir(mDir)) {
        if (name.rfind(prefix, 0) != 0) continue;
        int32_t k;
        if (parseInt(std::string_view(name).substr(prefix.size()), k) && k > 0) numbers.push_back(k);
    }
    // Held in 64 bits so that one above the largest int does not overflow; the loop below then
    // makes no copy. If three were kept and 4, 5 and 6 existed, n would be 7 and 4 would go,
    // leaving 5, 6 and the new one.
    int64_t n = numbers.empty() ? 1 : int64_t(*std::max_element(numbers.begin(), numbers.end())) + 1;
    // Room first, so that even a kill right after the copy leaves no more than are kept.
    for (int old : numbers)
        if (old <= n - kDamagedCopiesKept) platform::removeFile(mPath + kDamagedSuffix + std::to_string(old));
    // Another copy may appear under the same name meanwhile: then the next number.
    std::string copy;
    for (int attempt = 0; attempt < 3 && n < INT32_MAX; ++attempt, ++n) {
        copy = mPath + kDamagedSuffix + std::to_string(n);
        if (platform::writeFileNew(copy, damagedText)) break;
        copy.clear();
    }
    return copy;
}

void Settings::reset() {
    mValues.clear();
    mBase.clear();
    mDir.clear();
    mPath.clear();
    mDamaged = false;
    mWritable = true;
    mToldUnwritable = false;
    mToldDropped = false;
    mToldUnlocked = false;
}

int Settings::getInt(const std::string& key, int absentValue) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? absentValue : it->second;
}

// An invalid key is ignored without a word, so the map holds only keys the file format can carry.
void Settings::setInt(const std::string& key, int value) {
    if (validKey(key)) mValues[key] = value;
}

bool Settings::hasKey(const std::string& key) const { return mValues.count(key) != 0; }

bool Settings::save() {
    if (mPath.empty()) return true;
    if (!platform::makeDirs(mDir)) {
        noteUnwritable();
        return false;
    }
    // Read, merge and write in one turn: another copy's save comes before or after, whole.
    platform::DataDirLock lock(joinPath(mDir, kLockName));
    std::map<std::string, int> disk;
    if (auto text = platform::readDataFile(mPath)) {
        parseSettings(*text, disk);  // whatever of it is readable
        makeSound(disk);
    }
    std::map<std::string, int> merged = mergedWith(disk);
    std::size_t dropped = 0;
    // On failure mValues and mBase stay as they were, so a later save still knows which values
    // were changed here.
    if (!platform::writeFileAtomic(mPath, fittedText(merged, dropped))) {
        noteUnwritable();
        return false;
    }
    // Values another copy saved become visible here, and the base moves to what the file now
    // holds.
    mValues = merged;
    mBase = std::move(merged);
    mWritable = true;
    // A missing lock does not stop the save; it is logged once until the next reset.
    if (!lock.held() && !mToldUnlocked) {
        mToldUnlocked = true;
        logLine("settings: saved " + mPath + " without the lock " + kLockName + " (it could not be had)");
    }
    if (dropped > 0 && !mToldDropped) {
        mToldDropped = true;
        logLine("settings: left " + std::to_string(dropped) + " keys the game does not use out of " + mPath +
                " to keep it within " + std::to_string(kMaxFileBytes) + " bytes");
    }
    return true;
}

// The state is updated on every failure but the message appears once until reset, even if a save
// succeeds in between.
void Settings::noteUnwritable() {
    mWritable = false;
    if (mToldUnwritable) return;
    mToldUnwritable = true;
    logLine("settings: cannot write " + mPath + "; settings are kept in memory only");
}

Settings& settings() {
    static Settings s;
    return s;
}

}  // namespace eng
