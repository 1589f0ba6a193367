#pragma once
// The tag list of one device: its tags sorted by binding, one row per tag with
// the tag's description from the driver, a filter row above and the button
// panel below. The page only reads; the module's scripts act on its controls.
// The archive and the operative list are this page with their TagListKind.
#include <list>
#include <memory>
#include <string>

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"
#include "CTolvan.h"
#include "TagEntry.h"
#include "TagListKind.h"

class CTagListPage : public CTolvan {
public:
    CTagListPage(const TagListKind& kind, std::string docType, std::string query, std::string headExtra);
    ~CTagListPage() override;
    CTagListPage(const CTagListPage&) = delete;
    CTagListPage& operator=(const CTagListPage&) = delete;

    void Build() override;

    std::string GetTitle();
    std::string GetFilterRow();
    std::string GetColumnsHeader();
    // Prints the rows, one tag each, and returns the end of the table.
    std::string GetRows();
    std::string GetButtons();

    // From the request.
    std::string sectionName;  // "<word>USO<i><type_USO>(<type_protocol>)Channel<N>"
    std::string com;
    std::string IP_port_local;
    std::string IP_port_remote;
    std::string IP_addr_remote;
    // From the section name; all empty when it does not match.
    std::string type_USO;
    std::string type_protocol;
    std::string USO;      // "USO<i>"
    std::string device;   // i
    std::string Channel;  // "Channel<N>"

protected:
    const TagListKind& kind;
    std::unique_ptr<Pelmar::CPelmar> config;
    std::unique_ptr<Pelmar::CDriverDescriptionParser> description;

private:
    void ParseSectionName();
    std::list<std::string> GetRowCells(const Kordal::TagEntry& tag, const std::string& button,
                                       const Pelmar::PARAM_DESCRIPTION* found);
    std::string GetHiddenFields(const Kordal::TagEntry& tag);
    std::string GetEditButton(const Kordal::TagEntry& tag, const std::string& button);
    std::string GetPort();
    std::string GetDriverName();
};
