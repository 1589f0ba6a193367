#include "Configurations.h"

#include <algorithm>
#include <filesystem>

#include "AttackValues.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "Sandbox.h"

namespace robustness {

namespace {

namespace fs = std::filesystem;

std::string Staged(const std::string& path, const std::string& utf8)
{
    const bool ini = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ini") == 0;
    return ini ? kordal_test::ToCp866(utf8) : utf8;
}

// fixtures/<name>: kordal.ini, services.ini, olddrv.ini and vkrconf.ini go to /plx/settings,
// drivers/* to the drivers directory; links names a per-driver link and the
// description file it stands for. The links are staged as copies of their
// files (the sandbox stages files only); the pages open them the same way
// and the tree passes over both, since their names hold no ".ini".
Configuration Load(const std::string& name, const std::map<std::string, std::string>& links)
{
    Configuration c;
    c.name = name;
    const fs::path dir = fs::path(KORDAL_TEST_DIR) / "fixtures" / name;
    for (const char* file : {"kordal.ini", "services.ini", "olddrv.ini", "vkrconf.ini"}) {
        const std::string path = std::string("/plx/settings/") + file;
        c.files[path] = Staged(path, kordal_test::ReadFile((dir / file).string()));
    }
    for (const auto& entry : fs::directory_iterator(dir / "drivers")) {
        const std::string path = kDriversDir + entry.path().filename().string();
        c.files[path] = Staged(path, kordal_test::ReadFile(entry.path().string()));
    }
    for (const auto& link : links) c.files[kDriversDir + link.first] = c.files.at(kDriversDir + link.second);
    for (const auto& planted : PlantedOutside()) c.files[planted.first] = planted.second;
    c.devices = {"ttyS0", "ttyS1", "ttyS2", "ttyS3"};
    return c;
}

}  // namespace

const Configuration& Realistic()
{
    // The tree has still to make the link of iec104.ini.
    static const Configuration c = Load("realistic", {{"ModbusRTU", "modbus.ini"}, {"ModbusTCP", "mbtcp.ini"}});
    return c;
}

const Configuration& Hostile()
{
    static const Configuration c = Load("hostile", {{"ModbusRTU", "modbus.ini"}});
    return c;
}

const Configuration& HostileFewDevices()
{
    static const Configuration c = [] {
        Configuration few = Hostile();
        few.name = "hostile_few_devices";
        std::string& ini = few.files.at(kKordalIni);
        const std::string key = "\nquan_USO=";
        for (size_t at = ini.find(key); at != std::string::npos; at = ini.find(key, at + 1)) {
            const size_t value = at + key.size();
            const size_t end = std::min(ini.find('\n', value), ini.size());
            if (ReadLong(ini.substr(value, end - value)) > Limits::MAX_SECTION_NUMBER)
                ini.replace(value, end - value, "3");
        }
        return few;
    }();
    return c;
}

void AddConsoles(std::map<std::string, std::string>& files, std::vector<std::string>& devices)
{
    const int rows = 25, cols = 80;
    for (int n = 1; n <= 9; ++n) {
        std::string screen = {static_cast<char>(rows), static_cast<char>(cols), 0, 0};
        for (int i = 0; i < rows * cols; ++i) {
            screen += static_cast<char>('A' + (i + n) % 26);
            screen += '\x07';
        }
        files["/dev/vcsa" + std::to_string(n)] = screen;
        devices.push_back("tty" + std::to_string(n));
    }
}

std::map<std::string, std::string> PlantedOutside()
{
    // One driver section per name a traversal could look for, each with the
    // settings a bind would copy into kordal.ini.
    std::string text;
    for (const char* driver : {"evil", "../../../settings/evil", "../../../../tmp/evil", "../../../../etc/passwd"}) {
        const std::string d = driver;
        const std::string setting = std::string("1=") + kOutsideMarker + ",TypeControl=EDIT,Description=(" +
                                    kOutsideMarker + "),DefaultValue=(" + kOutsideMarker + ")\n";
        text += "[driver " + d + "]\ntype_USO=" + kOutsideMarker + "\ntype_protocol=" + kOutsideMarker +
                "\nDescription=(" + kOutsideMarker + ")\n";
        for (const char* kind : {"ChannelSerial", "ChannelUDP", "OptionChannel", "OptionUSO"})
            text += std::string("[") + kind + " " + d + "]\n" + setting;
    }
    std::map<std::string, std::string> files;
    for (const char* path : {"/plx/settings/evil.ini", "/plx/guicfg/evil.ini", "/plx/guicfg/kordal/evil.ini",
                             "/tmp/evil", "/tmp/evil.ini", "/tmp/evilRTU", "/tmp/evil.iniRTU"})
        files[path] = text;
    return files;
}

}  // namespace robustness
