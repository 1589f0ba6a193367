#include "COMPortsList.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstring>

#include "KordalNumbers.h"

namespace {

const int MAX_DEPTH = 64;      // /dev is shallow; guards the recursion
const size_t LINE_SIZE = 128;  // one read takes at most LINE_SIZE - 1 characters

// Walks dir depth-first in directory order, as find does without following
// links, and appends for every entry named ttyS<digit>... its path relative to
// the top followed by a line feed.
void Walk(const std::string& dir, const std::string& relative, int depth, std::string& listing)
{
    if (depth > MAX_DEPTH) return;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        std::string path = dir + "/" + name;
        std::string rel = relative.empty() ? std::string(name) : relative + "/" + name;
        if (fnmatch("ttyS[0-9]*", name, 0) == 0) listing += rel + "\n";
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st;
            isDir = lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir) Walk(path, rel, depth + 1, listing);
    }
    closedir(d);
}

}  // namespace

COMPortsList::COMPortsList() : devDir("/dev") {}

COMPortsList::COMPortsList(const std::string& dir) : devDir(dir) {}

COMPortsList::~COMPortsList() {}

std::list<int>& COMPortsList::GetPorts()
{
    // The device list is read in-process; no shell is involved, so the
    // working directory cannot change what is found.
    std::string listing;
    Walk(devDir, "", 0, listing);

    // The listing is taken apart in reads of at most 127 characters up to and
    // including a line feed; each read loses its last character and the number
    // is read behind "ttyS".
    size_t pos = 0;
    while (pos < listing.size()) {
        size_t end = listing.find('\n', pos);
        size_t len = (end == std::string::npos ? listing.size() : end + 1) - pos;
        if (len > LINE_SIZE - 1) len = LINE_SIZE - 1;
        std::string line = listing.substr(pos, len);
        pos += len;
        line.pop_back();
        long n = line.size() > 4 ? StrToLong32(line.c_str() + 4, nullptr, 10) : 0;
        ports.push_back(static_cast<int>(n));
    }
    return ports;
}
