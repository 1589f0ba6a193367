#include "DriversList.h"

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"
#include "ChanelSections.h"
#include "KordalPaths.h"

namespace Kordal {

namespace {

// The entry key of the driver section S of a model, when both its type_USO
// and its type_protocol hold a value.
bool DriverOfSection(const SECTIONS& sections, const std::string& section, std::string& typeUSO,
                     std::string& typeProtocol)
{
    const KEYS* keys = FindSection(sections, section);
    if (!HasValue(keys, "type_USO") || !HasValue(keys, "type_protocol")) return false;
    typeUSO = FirstValue(keys, "type_USO");
    typeProtocol = FirstValue(keys, "type_protocol");
    return true;
}

}  // namespace

void LoadDriversList(std::map<std::string, std::string>& catalogue, const DriverFiles& files)
{
    Pelmar::CPelmar services(files.servicesIni);
    if (services.Load() != 0) return;

    // olddrv.ini is read once, whether or not a driver needs it.
    std::string oldPath = files.oldDriversIni;
    Pelmar::CDriverDescriptionParser oldDrivers(oldPath);
    std::string none;
    oldDrivers.Load(none, "");

    for (SECTIONS::const_iterator it = services.sections.begin(); it != services.sections.end(); ++it) {
        const KEYS* service = &it->second;
        if (FirstValue(service, "category") != "drivers") continue;
        const std::string processName = FirstValue(service, "processname");
        const std::string driverSection = "[driver " + processName + "]";

        // The process name forms a file name: one with "/" or NUL, or a path
        // that is no regular file, counts as a file that cannot be opened.
        std::string path = files.driversDir + "/" + processName + ".ini";
        std::string typeUSO, typeProtocol;
        if (IsDriverFileName(processName) && IsRegularFile(path)) {
            Pelmar::CDriverDescriptionParser description(path);
            if (description.Load() >= 1) {
                if (DriverOfSection(description.sections, driverSection, typeUSO, typeProtocol))
                    catalogue[DriverKey(typeUSO, typeProtocol)] = description.GetDriverDescription();
                continue;  // a file with sections is never completed from olddrv.ini
            }
        }
        if (DriverOfSection(oldDrivers.sections, driverSection, typeUSO, typeProtocol))
            catalogue[DriverKey(typeUSO, typeProtocol)] =
                typeUSO == typeProtocol ? typeUSO : typeUSO + "(" + typeProtocol + ")";
    }
}

}  // namespace Kordal
