#pragma once
// USO.cgi's dialog: the settings of one device ("single") or of a group of
// devices of one channel ("multi"): the four standard keys, then the
// driver-described device parameters or, without a description file, the
// free keys of the device sections with the tools that add and remove them.
// Writes nothing; its buttons send the values back to USO.cgi.
#include <memory>
#include <string>

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"
#include "CTolvan.h"

class CUSOPage : public CTolvan {
public:
    CUSOPage(std::string docType, std::string query, std::string headExtra);
    ~CUSOPage() override;
    CUSOPage(const CUSOPage&) = delete;
    CUSOPage& operator=(const CUSOPage&) = delete;

    void Build() override;
    virtual std::string GetTitle(bool group);
    virtual std::string GetStandardRows(int group);
    virtual std::string GetParamRows(int group);

protected:
    std::string DeviceSection() const;
    std::string DescribedRows(int group);
    std::string FreeKeyRows(int group);
    Pelmar::KEYS FreeKeys(int group);
    std::string ParamControl(const Pelmar::PARAM_ARGUMENT& param, const std::string& value) const;
    std::string FreeParamTools() const;
    std::string Buttons() const;

    Pelmar::CPelmar* config = nullptr;                              // owned; kordal.ini, only read
    std::unique_ptr<Pelmar::CDriverDescriptionParser> description;  // null without a description file
    std::string sectionName;                                        // the request's SectionName
    std::string usoType;       // the driver type, from the section name when it matches
    std::string protocolType;  // the protocol, likewise
    std::string comPort;       // the request's com; empty for a network channel
    std::string ipAddrRemote;
    std::string ipPortRemote;
    std::string ipPortLocal;
    std::string mode;          // the request's mode; "single" when empty
    std::string usoNumber;     // device i cut from the section name
    std::string chanelNumber;  // channel N cut from the section name
};
