// Copies a directory tree between the host and the sandbox.
#pragma once

#include <string>
#include <utility>
#include <vector>

using LinkList = std::vector<std::pair<std::string, std::string>>;  // path, target

// Copies directories, regular files and symlinks (as symlinks) from srcDir
// into dstDir. With sameDevice, entries on another file system (mount points:
// binds, kept paths) are left out. Every symlink copied is added to links,
// named shownPrefix + its path below srcDir.
bool CopyTree(int srcDir, int dstDir, bool sameDevice, const std::string& shownPrefix, LinkList* links,
              std::string& err);
