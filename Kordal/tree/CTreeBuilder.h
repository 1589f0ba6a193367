#pragma once
// Builds the navigation tree from the kordal.ini model, the serial port list
// and the driver index.
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "CPelmar.h"

class CDriversDescriptionParser;
class CDriverNode;
class CTree;
class CTreeNode;
class CTCPChanelNode;
class CUDPChanelNode;

class CTreeBuilder {
public:
    // devDir is where the serial devices are looked for ("/dev").
    CTreeBuilder(const Pelmar::SECTIONS& sections, CDriversDescriptionParser& index,
                 const std::string& devDir = "/dev");

    // Appends the three roots to tree and fills them; ports is the list of
    // the serial devices found.
    void Build(CTree& tree, const std::list<int>& ports);

private:
    enum Kind { SERIAL, TCP, UDP };
    struct Channel {
        Kind kind;
        std::string number;  // N as written in the section name
        const Pelmar::KEYS* keys;
    };
    typedef std::pair<std::string, std::string> TcpKey;                // address, port
    typedef std::tuple<std::string, std::string, std::string> UdpKey;  // remote, local, address

    void ScanSections();
    void AddSerialPort(const Channel& channel);
    void AddTcpEndpoint(const Channel& channel, CTreeNode* networkRoot);
    void AddUdpEndpoint(const Channel& channel, CTreeNode* networkRoot);
    void AddSerialPortNodes(CTreeNode* serialRoot);
    void DriverStep(const std::string& number, CTreeNode* port, bool reuse, bool deviceTest);

    const Pelmar::SECTIONS& sections;
    CDriversDescriptionParser& index;
    std::string devDir;

    std::vector<Channel> channels;                                // in section order
    std::map<long long, std::vector<std::string>> serialsByPort;  // com_number -> channels
    std::map<TcpKey, std::vector<std::string>> tcpByEndpoint;
    std::map<UdpKey, std::vector<std::string>> udpByEndpoint;
    std::map<std::string, std::vector<long>> devicesByChannel;  // N -> device numbers present, ascending

    std::vector<long long> portList;
    std::set<long long> portSet;
    std::set<TcpKey> tcpSeen;  // endpoints that have their node
    std::set<UdpKey> udpSeen;
    typedef std::tuple<CTreeNode*, std::string, std::string> DriverKey;  // endpoint, type_USO, type_protocol
    std::map<DriverKey, CDriverNode*> endpointDrivers;
    std::map<CDriverNode*, std::set<std::string>> deviceSections;  // of reused driver nodes
};
