#pragma once
// The driver catalogue: the drivers that can be bound to a port, as a map from
// driver key (type_USO, ";", type_protocol) to display name. Built from the
// service list and the drivers' descriptions; shared by the channel dialog
// and the network channel list.
#include <map>
#include <string>

#include "KordalPaths.h"

namespace Kordal {

// Where the catalogue's files lie.
struct DriverFiles {
    std::string servicesIni = Paths::SERVICES_INI;
    std::string oldDriversIni = Paths::OLDDRV_INI;
    std::string driversDir = Paths::DRIVERS_DIR;
};

// Adds an entry for every driver of services.ini (category "drivers") that
// its description file "<processname>.ini" names in "[driver <processname>]",
// or, when that file yields no section at all, that olddrv.ini names there.
// The map is not emptied first. Reads only; reports nothing.
void LoadDriversList(std::map<std::string, std::string>& catalogue, const DriverFiles& files = DriverFiles());

}  // namespace Kordal
