#include "CDriversDescriptionParser.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CEncodingConverter.h"
#include "KordalPaths.h"

namespace {

const size_t MAX_LINE = 4095;  // longer lines end the reading of a file

// Reads one description file line by line. Only regular files are opened, so
// a FIFO or device named like a description cannot block or disturb the scan;
// anything else reads as a file without lines.
class CLineReader {
public:
    explicit CLineReader(const std::string& path) : fd(-1), pos(0), end(0)
    {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            fd = -1;
        }
    }
    ~CLineReader()
    {
        if (fd >= 0) ::close(fd);
    }
    // The next line without its line feed; false at the end of the file, on a
    // read error, or at a line longer than MAX_LINE.
    bool Next(std::string& line)
    {
        line.clear();
        if (fd < 0) return false;
        bool any = false;
        for (;;) {
            if (pos == end) {
                ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0) return any && n == 0;
                pos = 0;
                end = static_cast<size_t>(n);
            }
            any = true;
            const char* start = buffer + pos;
            const char* nl = static_cast<const char*>(std::memchr(start, '\n', end - pos));
            size_t take = nl ? static_cast<size_t>(nl - start) : end - pos;
            line.append(start, take);
            pos += take;
            if (line.size() > MAX_LINE) return false;
            if (nl) {
                ++pos;
                return true;
            }
        }
    }

private:
    int fd;
    char buffer[8192];
    size_t pos;
    size_t end;
};

// The text behind the first occurrence of key in line, if it occurs.
bool Behind(const std::string& line, const char* key, std::string& rest)
{
    size_t at = line.find(key);
    if (at == std::string::npos) return false;
    rest = line.substr(at + std::strlen(key));
    return true;
}

std::string ToUtf8(CEncodingConverter& converter, const std::string& text)
{
    const char* converted = converter.To_UTF8(text.c_str());
    return converted ? std::string(converted) : std::string();
}

// True when link is a symbolic link whose target cannot be reached.
bool Dangles(const std::string& link)
{
    struct stat st;
    if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    if (::stat(link.c_str(), &st) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR || errno == ELOOP;
}

// Points a dangling link at target: a new link under a temporary name in the
// same directory, renamed over the old one, so that the name never goes
// missing. The temporary name begins with "." and is passed over by scans.
void ReplaceDangling(const std::string& dir, const std::string& target, const std::string& link)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = dir + "/.drvlink." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        if (::symlink(target.c_str(), temporary.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return;
        }
        if (::rename(temporary.c_str(), link.c_str()) != 0) (void)::unlink(temporary.c_str());
        return;
    }
}

// Creates the per-driver link. An existing name stays as it is (symlink
// never replaces or follows it), unless it is a link that dangles.
void MakeLink(const std::string& dir, const std::string& target, const std::string& link)
{
    if (::symlink(target.c_str(), link.c_str()) == 0 || errno != EEXIST) return;
    if (Dangles(link)) ReplaceDangling(dir, target, link);
}

}  // namespace

CDriversDescriptionParser::CDriversDescriptionParser()
{
    Scan(Paths::DRIVERS_DIR);
}

CDriversDescriptionParser::CDriversDescriptionParser(const std::string& dir)
{
    Scan(dir);
}

CDriversDescriptionParser::~CDriversDescriptionParser() {}

std::string CDriversDescriptionParser::GetDescription(std::string typeUSO, std::string typeProtocol)
{
    auto it = descriptions.find(std::make_pair(typeUSO, typeProtocol));
    return it == descriptions.end() ? std::string() : it->second;
}

void CDriversDescriptionParser::Scan(const std::string& dir)
{
    CEncodingConverter converter;
    converter.Init("cp866");

    std::vector<std::string> paths;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' || !std::strstr(e->d_name, ".ini")) continue;
            paths.push_back(dir + "/" + e->d_name);
        }
        closedir(d);
    }

    for (const std::string& path : paths) {
        // A name that cannot be opened at all is passed over.
        if (::access(path.c_str(), R_OK) != 0) continue;
        CLineReader reader(path);
        std::string typeUSO, typeProtocol, description, line, rest;
        bool inDriver = false;
        while (reader.Next(line)) {
            // Lines end at a carriage return; a NUL byte ends them too.
            size_t cut = line.find_first_of(std::string("\r\0", 2));
            if (cut != std::string::npos) line.erase(cut);
            if (!inDriver) {
                inDriver = line.find("[driver") != std::string::npos;
                continue;
            }
            if (Behind(line, "type_USO=", rest))
                typeUSO = ToUtf8(converter, rest);
            else if (Behind(line, "type_protocol=", rest))
                typeProtocol = ToUtf8(converter, rest);
            else if (Behind(line, "Description=", rest))
                description = ToUtf8(converter, rest);
            else if (line.find('[') != std::string::npos)
                break;
        }
        descriptions.emplace(std::make_pair(typeUSO, typeProtocol), description);

        // A name that would leave the directory is not made.
        std::string name = typeUSO + typeProtocol;
        if (!name.empty() && IsDriverFileName(name)) MakeLink(dir, path, dir + "/" + name);
    }
}
