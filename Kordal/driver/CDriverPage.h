#pragma once
// The page of the driver bound to one channel: its channel and driver
// parameters, its devices with the binding state of their tag lists, and the
// controls that add devices and act on a group of them. The page only reads.
#include <map>
#include <string>

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"
#include "CTolvan.h"

class CDriverPage : public CTolvan {
public:
    CDriverPage(std::string prolog, std::string query, std::string headExtra);
    ~CDriverPage() override;
    CDriverPage(const CDriverPage&) = delete;
    CDriverPage& operator=(const CDriverPage&) = delete;

    void Build() override;

    std::string GetTitle();

    // The channel and driver parameter tables.
    std::string GetChanelParamsTable();
    std::string GetOptionsChanelParamsTable();

    // The device list and the controls below it.
    std::string GetUSOList();
    // Binding status of a device's tag list: listKind 1 the operative (Attach)
    // list, 2 the archive (Trend) list. 1 a tag is unbound, 2 all bound, 3 no
    // tags, 4 a tag holds a "%" argument.
    int GetBindStatus(int listKind, int device);
    std::string GetGroupButtons();
    // Port id -> label of every port whose channel runs this driver and has
    // devices, and "notemplate" with an empty label.
    void GetTemplatePorts(std::map<std::string, std::string>& ports);
    std::string GetAddUSOPanel();
    std::string GetLegend();

protected:
    // A described setting's row: its value from section, or its default when the key is missing.
    std::string DescribedRow(int row, const std::string& section, const Pelmar::PARAM_ARGUMENT& setting);
    // "[Channel<N> <type>]" and "[Options Channel<N>]".
    std::string ChanelSection() const;
    std::string OptionsSection() const;

    Pelmar::CPelmar* config = nullptr;                        // owned; kordal.ini
    Pelmar::CDriverDescriptionParser* description = nullptr;  // owned; null without a description file
    std::string chanelType;                                   // "serial", "udp" or "tcp"
    std::string comPort;                                      // the request's com
    std::string ipPortLocal;                                  // the request's IP_port_local
    std::string ipPortRemote;                                 // the request's IP_port_remote
    std::string ipAddrRemote;                                 // the request's IP_addr_remote
    std::string usoType;                                      // type_USO, cut from SectionName
    std::string protocolType;                                 // type_protocol, cut from SectionName
    std::string chanelNumber;                                 // N, cut from SectionName
};
