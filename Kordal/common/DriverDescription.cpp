/*
 * Opens a driver's description for the tag pages and hands it back already loaded.
 * OpenDriverDescription takes the per-driver file when DriverDescriptionPath yields a path and
 * otherwise looks the pair up in olddrv.ini; OpenDriverDescriptionFile takes only the first route
 * and returns null when it fails.
 */
#include "DriverDescription.h"

#include <fcntl.h>
#include <unistd.h>

#include "KordalPaths.h"

namespace Kordal {

std::unique_ptr<Pelmar::CDriverDescriptionParser> OpenDriverDescription(const std::string& typeUSO,
                                                                        const std::string& typeProtocol)
{
    // With both names empty the parser is returned unloaded, so the description is empty.
    if (typeUSO.empty() && typeProtocol.empty()) return std::make_unique<Pelmar::CDriverDescriptionParser>();
    std::string path;
    if (DriverDescriptionPath(typeUSO, typeProtocol, path)) {
        auto parser = std::make_unique<Pelmar::CDriverDescriptionParser>(path);
        parser->Load();
        return parser;
    }
    std::string oldDrivers = Paths::OLDDRV_INI;
    std::string type = typeUSO;
    auto parser = std::make_unique<Pelmar::CDriverDescriptionParser>(oldDrivers);
    parser->Load(type, typeProtocol);
    return parser;
}

std::unique_ptr<Pelmar::CDriverDescriptionParser> OpenDriverDescriptionFile(const std::string& typeUSO,
                                                                            const std::string& typeProtocol)
{
    std::string path;
    if (!DriverDescriptionPath(typeUSO, typeProtocol, path)) return nullptr;
    // This is only a probe that the file opens for reading; O_NONBLOCK keeps it from waiting on a
    // FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    ::close(fd);
    auto parser = std::make_unique<Pelmar::CDriverDescriptionParser>(path);
    parser->Load();
    return parser;
}

}  // namespace Kordal
