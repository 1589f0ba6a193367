#pragma once
// The driver index: (type_USO, type_protocol) -> description of every driver
// description file in the drivers directory. Building it also creates the
// per-driver link <type_USO><type_protocol> beside each file, and repoints
// such a link whose target is gone.
#include <map>
#include <string>
#include <utility>

class CDriversDescriptionParser {
public:
    CDriversDescriptionParser();
    // Scans dir instead of the drivers directory (used by the tests).
    explicit CDriversDescriptionParser(const std::string& dir);
    virtual ~CDriversDescriptionParser();

    std::string GetDescription(std::string typeUSO, std::string typeProtocol);

    std::map<std::pair<std::string, std::string>, std::string> descriptions;

private:
    void Scan(const std::string& dir);
};
