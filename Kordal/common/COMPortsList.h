#pragma once
// The serial ports of the controller: the numbers n of the devices /dev/ttyS<n>.
#include <list>
#include <string>

class COMPortsList {
public:
    COMPortsList();
    // Searches devDir instead of /dev (used by the tests).
    explicit COMPortsList(const std::string& devDir);
    virtual ~COMPortsList();

    // Appends the number of every ttyS device found, in the order the search
    // meets them (directory order), and returns the list.
    std::list<int>& GetPorts();

    std::list<int> ports;

private:
    std::string devDir;
};
