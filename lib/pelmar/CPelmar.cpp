// The INI model: loading (CP866 to UTF-8, merged into the model), atomic
// saving (UTF-8 to CP866) and the plain section/key/value operations.

#include "CPelmar.h"

#include "CEncodingConverter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace Pelmar {

namespace {

const size_t CHUNK = 64 * 1024;  // bytes read, or converted and written, at a time

// A line, a name, a key and a value are texts: each ends at its first NUL byte.
size_t TextLength(const char* p, size_t n)
{
    const void* nul = std::memchr(p, '\0', n);
    return nul ? static_cast<const char*>(nul) - p : n;
}

// ReadIniLine: how Load reads a line, inline where Load calls it for each.
inline IniLine ReadLine(std::string_view line)
{
    IniLine read;
    if (line.empty()) return read;
    const char* p = line.data();
    size_t n = TextLength(p, line.size());
    if (const void* cr = std::memchr(p, '\r', n)) n = static_cast<const char*>(cr) - p;
    if (const void* colon = std::memchr(p, ':', n)) {
        n = static_cast<const char*>(colon) - p;
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
    }
    if (n >= 2 && p[0] == '[' && p[n - 1] == ']') {
        read.kind = IniLine::SECTION;
        read.name = std::string_view(p, n);
        return read;
    }
    const char* eq = static_cast<const char*>(std::memchr(p, '=', n));
    if (!eq || eq == p) return read;
    read.kind = IniLine::KEY;
    read.name = std::string_view(p, eq - p);
    read.value = std::string_view(eq + 1, p + n - (eq + 1));
    return read;
}

// Folds the lines of a file, already in UTF-8, into a model: the file format
// as the system reads it. CP866 is a single-byte code page whose ASCII half
// is ASCII, so every character the grammar looks at ("\n", "\r", ":",
// blanks, "[", "]", "=") is found the same in the converted text.
//
// The key lines of each piece of text are gathered and put into the model
// section by section in the order of the section names (the lines of one
// section in file order): the model's nodes then lie in memory about in the
// order in which Save and the tree walk them, whatever the order of the file.
class LineReader {
public:
    explicit LineReader(SECTIONS& sections) : sections_(sections) { records_.reserve(BATCH); }

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Text as it comes, in pieces of any size; nothing of it is kept.
    void Feed(const char* p, size_t n)
    {
        const char* end = p + n;
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!lf) {
                carry_.append(p, end - p);
                break;
            }
            if (carry_.empty()) {
                Line(p, lf - p);
            } else {
                carry_.append(p, lf - p);
                joined_.swap(carry_);  // the line's records point into it until Store
                carry_.clear();
                Line(joined_.data(), joined_.size());
            }
            p = lf + 1;
        }
        Store();
        joined_.clear();
    }

    // The last line, whether or not a line feed ends it.
    void Finish()
    {
        if (!carry_.empty()) {
            joined_.swap(carry_);
            carry_.clear();
            Line(joined_.data(), joined_.size());
        }
        Store();
        joined_.clear();
    }

private:
    static const size_t BATCH = 4096;  // records gathered at most, a piece of usual lines

    // A key line as read: its section's name, its key and its value.
    struct Record {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };

    // The key lines of one section line, in file order: records [begin, end).
    struct Run {
        size_t begin;
        size_t end;
    };

    void Line(const char* p, size_t n)
    {
        const IniLine line = ReadLine(std::string_view(p, n));
        if (line.kind == IniLine::SECTION) {
            section_ = line.name;  // the section appears with its first key line
            return;
        }
        if (line.kind != IniLine::KEY) return;  // ignored
        if (records_.size() == BATCH) Store();  // a piece of very short lines: the records so far first
        if (runs_.empty() || records_.back().section.data() != section_.data() ||
            records_.back().section.size() != section_.size())
            runs_.push_back({records_.size(), records_.size()});
        records_.push_back({section_, line.name, line.value});
        runs_.back().end = records_.size();
    }

    // Puts the gathered records into the model, runs by section name; runs of
    // one section keep their file order, so values keep theirs.
    void Store()
    {
        if (!std::is_sorted(runs_.begin(), runs_.end(), RunLess(records_)))
            std::stable_sort(runs_.begin(), runs_.end(), RunLess(records_));
        for (const Run& run : runs_) {
            Record* first = records_.data() + run.begin;
            Record* last = records_.data() + run.end;
            KEYS& keys = Section(first->section);
            for (Record* r = first; r != last; ++r) {
                lastKey_ = Emplace(keys, AfterLast(keys, lastKey_), r->key);
                Add(lastKey_->second, r->value);
            }
        }
        records_.clear();
        runs_.clear();
        // The current section outlives the text it was read from.
        if (section_.data() != sectionName_.data()) {
            sectionName_.assign(section_.data(), section_.size());
            section_ = sectionName_;
        }
    }

    struct RunLess {
        explicit RunLess(const std::vector<Record>& records) : records(records) {}
        bool operator()(const Run& a, const Run& b) const
        {
            return records[a.begin].section < records[b.begin].section;
        }
        const std::vector<Record>& records;
    };

    // The section of that name, made when the model lacks it.
    KEYS& Section(std::string_view name)
    {
        if (lastSection_ == sections_.end() || lastSection_->first != name) {
            lastSection_ = Emplace(sections_, AfterLast(sections_, lastSection_), name);
            lastKey_ = lastSection_->second.end();
        }
        return lastSection_->second;
    }

    // The entry of that name, made when the map lacks it. The node is made
    // straight from the text and dropped again if the name is there already.
    template <class Map>
    static typename Map::iterator Emplace(Map& map, typename Map::iterator hint, std::string_view name)
    {
        return map.emplace_hint(hint, std::piecewise_construct, std::forward_as_tuple(name.data(), name.size()),
                                std::forward_as_tuple());
    }

    // Sections and keys mostly come in ascending runs, so each goes in just
    // after the one before: with that hint an insert costs two comparisons
    // instead of a search.
    template <class Map>
    static typename Map::iterator AfterLast(Map& map, typename Map::iterator last)
    {
        return last == map.end() ? last : std::next(last);
    }

    // Appends value unless the list holds it already; long lists get an
    // index so that a key with many values stays linear to load. The value
    // is made straight from the line, without a copy in between.
    void Add(std::list<std::string>& values, std::string_view value)
    {
        const size_t SCAN_LIMIT = 8;
        if (values.size() < SCAN_LIMIT) {
            for (const std::string& v : values)
                if (v == value) return;
            values.emplace_back(value);
            return;
        }
        auto found = index_.find(&values);
        if (found == index_.end()) {
            found = index_.emplace(&values, std::unordered_set<std::string_view>()).first;
            for (const std::string& v : values) found->second.insert(v);
        }
        if (found->second.count(value)) return;
        values.emplace_back(value);
        found->second.insert(values.back());
    }

    SECTIONS& sections_;
    std::string carry_;            // the start of a line that the next piece goes on with
    std::string joined_;           // a line that began in the piece before
    std::string_view section_;     // the current section; key lines before any section line go to ""
    std::string sectionName_;      // its name once the text it was read from is gone
    std::vector<Record> records_;  // the key lines of the piece, in file order
    std::vector<Run> runs_;
    SECTIONS::iterator lastSection_ = sections_.end();  // the section and key inserted last
    KEYS::iterator lastKey_;
    std::unordered_map<const std::list<std::string>*, std::unordered_set<std::string_view>> index_;
};

bool WriteAll(int fd, const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The file as written: every section in map order, its name line, then one
// line per key and non-empty value; no comments, no blank lines. Each text
// is converted straight into a buffer that is written a chunk at a time; a
// line feed or carriage return in it is written as a blank, so no name, key
// or value can break out of its line.
template <class WriteText>
class FileWriter {
public:
    // writeText is CEncodingConverter::WriteLineText of the file's code page.
    FileWriter(WriteText writeText, int fd) : writeText_(writeText), fd_(fd), buffer_(2 * CHUNK) {}

    bool Write(const SECTIONS& sections)
    {
        for (const auto& s : sections) {
            if (!Text(s.first)) return false;
            Put('\n');
            for (const auto& k : s.second) {
                for (const std::string& v : k.second) {
                    if (v.empty()) continue;
                    if (!Text(k.first)) return false;
                    Put('=');
                    if (!Text(v)) return false;
                    Put('\n');
                }
                if (used_ >= CHUNK && !Flush()) return false;
            }
        }
        return Flush();
    }

private:
    // The text, converted, with room for one more byte after it.
    bool Text(const std::string& text)
    {
        const size_t need = text.size() + 1;
        if (buffer_.size() - used_ < need) {
            if (!Flush()) return false;
            if (buffer_.size() < need) buffer_.resize(need);
        }
        const long n = writeText_(text.data(), text.size(), buffer_.data() + used_, buffer_.size() - used_ - 1);
        if (n < 0) return false;
        used_ += static_cast<size_t>(n);
        return true;
    }

    void Put(char c) { buffer_[used_++] = c; }

    bool Flush()
    {
        if (!WriteAll(fd_, buffer_.data(), used_)) return false;
        used_ = 0;
        return true;
    }

    WriteText writeText_;
    int fd_;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

// Removes what saves of the file named base that were killed before their
// rename left in dir: regular files named as ReplaceFile names its temporary
// files (".<base>." and six letters or digits). Callers hold the settings
// lock, so no save of the same file is under way.
void RemoveLeftovers(const std::string& dir, const std::string& base)
{
    const std::string prefix = "." + base + ".";
    const size_t SUFFIX = 6;  // mkostemp's XXXXXX
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    const int dirFd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        const size_t len = std::strlen(name);
        if (len != prefix.size() + SUFFIX || std::memcmp(name, prefix.data(), prefix.size()) != 0) continue;
        bool six = true;
        for (size_t i = prefix.size(); i < len; ++i) {
            const char c = name[i];
            six = six && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
        }
        struct stat st;
        if (!six || ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        ::unlinkat(dirFd, name, 0);
    }
    ::closedir(d);
}

// Replaces the file at path by what write puts into a new file beside it:
// the new file is flushed to disk, given the old file's mode (0644 for a new
// file) and renamed over the old one, so that the path always holds either
// the old or the new content. Returns 0, or -1 with the old file untouched.
template <class Write>
int ReplaceFile(const std::string& path, Write write)
{
    std::string target = path;
    struct stat st;
    bool exists = false;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Replace the file the link names and keep the link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return -1;
        exists = true;
    }

    std::string::size_type slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty()) return -1;
    if (base.size() > 200) base.resize(200);
    RemoveLeftovers(dir, base);
    std::string temp = dir + "." + base + ".XXXXXX";

    int fd = ::mkostemp(&temp[0], O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) return -1;
    bool ok = false;
    try {
        ok = write(fd);
    } catch (...) {
        ok = false;
    }
    ok = ok && ::fsync(fd) == 0 && ::fchmod(fd, exists ? (st.st_mode & 07777) : 0644) == 0;
    if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Only root may give a file away; the content matters more.
        }
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return -1;
    }
    // Make the rename itself durable where the file system allows it.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

}  // namespace

IniLine ReadIniLine(std::string_view line)
{
    return ReadLine(line);
}

CPelmar::CPelmar() {}

CPelmar::CPelmar(std::string fileName) : fileName(std::move(fileName)) {}

CPelmar::~CPelmar() {}

// Merges the file into the model. Returns -1 when the converter cannot be set
// up or the file cannot be opened (the model is unchanged), or when a read
// fails before the end of the file or memory runs out (what was read so far
// stays merged, so the caller must not save it), else 0. A directory opens but
// cannot be read, so it gives 0 and adds nothing; anything else that is not a
// regular file counts as a file that cannot be opened.
int CPelmar::Load()
{
    CEncodingConverter converter;
    if (converter.Init(CP866) != 0) return -1;
    // Non-blocking, so that a FIFO or device in the file's place cannot hang
    // the page; only a regular file (or a directory, which reads as empty) is read.
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    int result = 0;
    try {
        LineReader reader(sections);
        std::string raw(CHUNK, '\0');
        for (;;) {
            ssize_t n = ::read(fd, &raw[0], raw.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && !S_ISDIR(st.st_mode)) {
                result = -1;  // the rest of the file is unknown
                break;
            }
            if (n <= 0) break;
            size_t len = 0;
            const char* text = converter.ToUtf8(raw.data(), static_cast<size_t>(n), len);
            if (!text) throw std::bad_alloc();
            reader.Feed(text, len);
        }
        if (result == 0) reader.Finish();
    } catch (...) {  // out of memory: what was read so far stays merged
        result = -1;
    }
    ::close(fd);
    return result;
}

// Writes the whole model in CP866 and replaces the file by it atomically.
// Returns -1, the file untouched, when the converter cannot be set up or any
// step of writing fails; else 0.
int CPelmar::Save()
{
    CEncodingConverter converter;
    if (converter.Init(CP866) != 0) return -1;
    if (fileName.empty()) return -1;
    try {
        auto writeText = [&converter](const char* text, size_t len, char* out, size_t room) {
            return converter.WriteLineText(text, len, out, room);
        };
        return ReplaceFile(fileName,
                           [&](int fd) { return FileWriter<decltype(writeText)>(writeText, fd).Write(sections); });
    } catch (...) {
        return -1;
    }
}

int CPelmar::GetValue(std::string section, std::string key, std::string& value)
{
    SECTIONS::const_iterator s = sections.find(section);
    if (s != sections.end()) {
        KEYS::const_iterator k = s->second.find(key);
        if (k != s->second.end() && !k->second.empty()) {
            value = k->second.front();
            return 0;
        }
    }
    value.clear();
    return 255;
}

int CPelmar::GetValue(std::string section, std::string key, std::list<std::string>& values)
{
    SECTIONS::const_iterator s = sections.find(section);
    if (s == sections.end()) return 255;
    KEYS::const_iterator k = s->second.find(key);
    if (k == s->second.end()) return 255;
    values = k->second;
    return 0;
}

int CPelmar::SetValue(std::string section, std::string key, std::string value)
{
    std::list<std::string>& values = sections[section][key];
    values.clear();
    values.push_back(std::move(value));
    return 0;
}

int CPelmar::RemoveValue(std::string section, std::string key)
{
    SECTIONS::iterator s = sections.find(section);
    if (s == sections.end()) return 0;
    s->second.erase(key);
    if (s->second.empty()) sections.erase(s);
    return 0;
}

int CPelmar::GetSectionData(std::string section, std::map<std::string, std::list<std::string>>& data)
{
    SECTIONS::const_iterator s = sections.find(section);
    if (s == sections.end()) return 255;
    data = s->second;
    return 0;
}

// One value per key: the first (empty for a key without values). data is
// replaced by the section, as in the other form.
int CPelmar::GetSectionData(std::string section, std::map<std::string, std::string>& data)
{
    SECTIONS::const_iterator s = sections.find(section);
    if (s == sections.end()) return 255;
    std::map<std::string, std::string> copy;
    for (const auto& k : s->second)
        copy.emplace_hint(copy.end(), k.first, k.second.empty() ? std::string() : k.second.front());
    data.swap(copy);
    return 0;
}

int CPelmar::SetSectionData(std::string section, std::map<std::string, std::list<std::string>>& data)
{
    sections[section] = data;
    return 0;
}

}  // namespace Pelmar
