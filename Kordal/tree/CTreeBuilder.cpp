#include "CTreeBuilder.h"

#include <sys/stat.h>

#include <algorithm>

#include "CAttachNode.h"
#include "CDriverNode.h"
#include "CDriversDescriptionParser.h"
#include "CEthChanelListNode.h"
#include "CQuorvelNode.h"
#include "CSerialChanelListNode.h"
#include "CSerialChanelNode.h"
#include "CTCPChanelNode.h"
#include "CTree.h"
#include "CTrendNode.h"
#include "CUDPChanelNode.h"
#include "CUSONode.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "Regexp.h"
#include "StartsWith.h"

namespace {

// The node of an endpoint, made and appended to root on its first channel;
// null on later ones, which find it complete.
template <class Key, class Make>
auto NewEndpointNode(std::set<Key>& seen, const Key& key, CTreeNode* root, Make make) -> decltype(make())
{
    if (!seen.insert(key).second) return nullptr;
    auto node = make();
    root->children.push_back(node);
    return node;
}

// The channels of an endpoint.
template <class Key>
const std::vector<std::string>& ChannelsOf(const std::map<Key, std::vector<std::string>>& groups, const Key& key)
{
    static const std::vector<std::string> none;
    auto group = groups.find(key);
    return group == groups.end() ? none : group->second;
}

}  // namespace

CTreeBuilder::CTreeBuilder(const Pelmar::SECTIONS& model, CDriversDescriptionParser& driverIndex,
                           const std::string& dir)
    : sections(model), index(driverIndex), devDir(dir)
{
}

// One walk over the model collects the channel sections in section order,
// the channels of each port and endpoint, and the device sections present.
void CTreeBuilder::ScanSections()
{
    static const CRegexpT<char> serialPattern("\\[Channel([0-9]{1,5}) serial\\]");
    static const CRegexpT<char> tcpPattern("\\[Channel([0-9]{1,5}) tcp\\]");
    static const CRegexpT<char> udpPattern("\\[Channel([0-9]{1,5}) udp\\]");
    static const CRegexpT<char> devicePattern("\\[Options USO([1-9][0-9]{0,4}) Channel([0-9]{1,5})\\]");

    for (const auto& entry : sections) {
        const std::string& name = entry.first;
        const Pelmar::KEYS& keys = entry.second;
        if (StartsWith(name, "[Options USO")) {
            MatchResultT m = devicePattern.MatchExact(name);
            if (m.IsMatched()) devicesByChannel[m.Group(name, 2)].push_back(ReadLong(m.Group(name, 1)));
            continue;
        }
        if (!StartsWith(name, "[Channel")) continue;
        MatchResultT m;
        Kind kind;
        if ((m = serialPattern.MatchExact(name)).IsMatched())
            kind = SERIAL;
        else if ((m = tcpPattern.MatchExact(name)).IsMatched())
            kind = TCP;
        else if ((m = udpPattern.MatchExact(name)).IsMatched())
            kind = UDP;
        else
            continue;
        Channel channel{kind, m.Group(name, 1), &keys};
        channels.push_back(channel);

        if (kind == SERIAL && Pelmar::HasValue(&keys, "com_number")) {
            serialsByPort[ReadLong(Pelmar::FirstValue(&keys, "com_number"))].push_back(channel.number);
        } else if (kind == TCP && Pelmar::HasValue(&keys, "IP_addr_remote") && Pelmar::HasValue(&keys, "IP_port")) {
            tcpByEndpoint[TcpKey(Pelmar::FirstValue(&keys, "IP_addr_remote"), Pelmar::FirstValue(&keys, "IP_port"))]
                .push_back(channel.number);
        } else if (kind == UDP && Pelmar::HasValue(&keys, "IP_port_remote") &&
                   Pelmar::HasValue(&keys, "IP_port_local") && Pelmar::HasValue(&keys, "IP_addr_remote")) {
            udpByEndpoint[UdpKey(Pelmar::FirstValue(&keys, "IP_port_remote"),
                                 Pelmar::FirstValue(&keys, "IP_port_local"),
                                 Pelmar::FirstValue(&keys, "IP_addr_remote"))]
                .push_back(channel.number);
        }
    }
    for (auto& entry : devicesByChannel) std::sort(entry.second.begin(), entry.second.end());
}

void CTreeBuilder::Build(CTree& tree, const std::list<int>& ports)
{
    for (int p : ports) {
        portList.push_back(p);
        portSet.insert(p);
    }
    ScanSections();

    CTreeNode* serialRoot = new CSerialChanelListNode();
    CTreeNode* networkRoot = new CEthChanelListNode();
    tree.children.push_back(new CQuorvelNode());
    tree.children.push_back(serialRoot);
    tree.children.push_back(networkRoot);

    // Pass 1: ports named only in kordal.ini, and the network endpoints.
    for (const Channel& channel : channels) {
        if (channel.kind == SERIAL)
            AddSerialPort(channel);
        else if (channel.kind == TCP)
            AddTcpEndpoint(channel, networkRoot);
        else
            AddUdpEndpoint(channel, networkRoot);
    }
    // Pass 2: the serial ports with their channels.
    AddSerialPortNodes(serialRoot);
}

void CTreeBuilder::AddSerialPort(const Channel& channel)
{
    long long p = static_cast<long long>(ReadLong(Pelmar::FirstValue(channel.keys, "com_number"))) - 1;
    if (portSet.insert(p).second) portList.push_back(p);
}

// Channels on one endpoint are those whose address and port are equal key by
// key; the first channel met creates the endpoint node and attaches every
// channel of the endpoint, later ones find it complete.
void CTreeBuilder::AddTcpEndpoint(const Channel& channel, CTreeNode* networkRoot)
{
    std::string port = Pelmar::FirstValue(channel.keys, "IP_port");
    std::string address = Pelmar::FirstValue(channel.keys, "IP_addr_remote");
    TcpKey key(address, port);
    CTCPChanelNode* endpoint =
        NewEndpointNode(tcpSeen, key, networkRoot, [&] { return new CTCPChanelNode(port, address, "", false); });
    if (!endpoint) return;
    for (const std::string& number : ChannelsOf(tcpByEndpoint, key)) DriverStep(number, endpoint, true, true);
}

void CTreeBuilder::AddUdpEndpoint(const Channel& channel, CTreeNode* networkRoot)
{
    std::string remote = Pelmar::FirstValue(channel.keys, "IP_port_remote");
    std::string local = Pelmar::FirstValue(channel.keys, "IP_port_local");
    std::string address = Pelmar::FirstValue(channel.keys, "IP_addr_remote");
    UdpKey key(remote, local, address);
    CUDPChanelNode* endpoint = NewEndpointNode(udpSeen, key, networkRoot,
                                               [&] { return new CUDPChanelNode(remote, local, address, "", false); });
    if (!endpoint) return;
    for (const std::string& number : ChannelsOf(udpByEndpoint, key)) DriverStep(number, endpoint, true, false);
}

void CTreeBuilder::AddSerialPortNodes(CTreeNode* serialRoot)
{
    for (long long p : portList) {
        struct stat st;
        bool absent = ::stat((devDir + "/ttyS" + std::to_string(p)).c_str(), &st) != 0;
        auto port = new CSerialChanelNode(p, "Channel" + std::to_string(p + 1), p == portList.back(), absent);
        auto onPort = serialsByPort.find(p + 1);
        if (onPort != serialsByPort.end()) {
            for (const std::string& number : onPort->second) {
                port->section = "Channel" + number;
                DriverStep(number, port, false, true);
            }
        }
        serialRoot->children.push_back(port);
    }
}

// The driver node of channel N under a port, with the channel's devices.
// With reuse, channels with the same driver on one endpoint share one node.
// With the device test, only devices whose section exists are shown.
void CTreeBuilder::DriverStep(const std::string& number, CTreeNode* port, bool reuse, bool deviceTest)
{
    auto options = sections.find("[Options Channel" + number + "]");
    if (options == sections.end()) return;
    const Pelmar::KEYS& keys = options->second;
    if (!Pelmar::HasValue(&keys, "type_USO") || !Pelmar::HasValue(&keys, "type_protocol")) return;
    std::string u = Pelmar::FirstValue(&keys, "type_USO");
    std::string t = Pelmar::FirstValue(&keys, "type_protocol");

    // Driver nodes under an endpoint are made only here, so the first one
    // made for a driver is the first such child of the endpoint.
    CDriverNode* driver = nullptr;
    CDriverNode** reused = reuse ? &endpointDrivers[DriverKey(port, u, t)] : nullptr;
    if (reused) driver = *reused;
    if (!driver) {
        driver = new CDriverNode(port, u, t, "Channel" + number, index.GetDescription(u, t), false);
        port->children.push_back(driver);
        if (reused) *reused = driver;
    }

    if (!Pelmar::HasValue(&keys, "quan_USO")) return;
    long q = ReadLong(Pelmar::FirstValue(&keys, "quan_USO"));
    std::set<std::string>* present = reuse ? &deviceSections[driver] : nullptr;

    auto addDevice = [&](long i) {
        std::string s = "USO" + std::to_string(i) + u + "(" + t + ")Channel" + number;
        if (present && !present->insert(s).second) return;
        auto device = new CUSONode(driver, s, i, i == q);
        driver->children.push_back(device);
        auto attach = new CAttachNode(device);
        attach->section = "Attach" + s;
        device->children.push_back(attach);
        auto trend = new CTrendNode(device);
        trend->section = "Trend" + s;
        device->children.push_back(trend);
    };

    if (deviceTest) {
        auto existing = devicesByChannel.find(number);
        if (existing == devicesByChannel.end()) return;
        for (long i : existing->second) {
            if (i > q) break;
            addDevice(i);
        }
    } else {
        for (long i = 1; i <= q && i <= Limits::MAX_SECTION_NUMBER; ++i) addDevice(i);
    }
}
