// The sandbox's file system: a new root on a tmpfs that mirrors the host's
// top-level entries read-only, with fresh /plx, /tmp, /run and a synthetic /dev.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Moves the runner into private mount and IPC namespaces; no mount made from
// here on reaches the host.
bool EnterPrivateNamespaces(std::string& err);

struct RootSpec {
    std::string root;                               // where the new root is built (already private)
    long tmpfsKb = 65536;                           // size of /plx and /tmp
    std::vector<std::string> devices;               // extra names under /dev
    std::vector<std::pair<std::string, int>> keep;  // host path, O_PATH descriptor
};

bool BuildRoot(const RootSpec& spec, std::string& err);

// mkdir -p with the given mode for the created directories.
bool MakeDirs(const std::string& path, unsigned mode);
