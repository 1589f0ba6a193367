#pragma once
// The stored configurations the sweep runs against, as the sandbox stages
// them (INI files already in CP866), with the files planted outside the
// configuration directory.
#include <map>
#include <string>
#include <vector>

namespace robustness {

inline const char kKordalIni[] = "/plx/settings/kordal.ini";
inline const char kVkrconfIni[] = "/plx/settings/vkrconf.ini";  // the CSD channels
inline const char kDriversDir[] = "/plx/guicfg/kordal/drivers/";
// Created by the first console CGI of a controller's boot.
inline const char kConsoleShm[] = "/tmp/web_act_console.shm";

struct Configuration {
    std::string name;
    std::map<std::string, std::string> files;  // sandbox path -> bytes as staged
    std::vector<std::string> devices;          // under /dev
};

// A controller as found in the field (fixtures/realistic): serial, TCP and UDP
// channels with devices and tag lists, services.ini, olddrv.ini, the CSD
// channels of vkrconf.ini, description files with the per-driver links of two
// of them, serial ports ttyS0..ttyS3.
const Configuration& Realistic();

// The same kinds of file holding markup and traversal strings (fixtures/hostile).
const Configuration& Hostile();

// The hostile configuration with each device count past 99999 cut to 3, for
// pages that print a row per device: three channels at the 99999 devices that
// such counts stand for make a response of over 200 MB, too large to sweep
// (each page's own tests cover that bound).
const Configuration& HostileFewDevices();

// What the console CGIs need besides: the consoles' devices tty1..tty9 and
// their screen contents /dev/vcsa1..9.
void AddConsoles(std::map<std::string, std::string>& files, std::vector<std::string>& devices);

// Files outside the drivers directory that a traversal could reach, each a
// description file whose every text is kOutsideMarker.
std::map<std::string, std::string> PlantedOutside();

}  // namespace robustness
