#pragma once
// Where the archive list (Trend.cgi) and the operative list (Attach.cgi)
// differ; CTagListPage is the rest of both pages.
#include <list>
#include <string>
#include <vector>

// One box of the filter row above the table.
struct TagFilterBox {
    const char* cellOpening;  // "<td width=\"15%\">"
    const char* name;         // box name and id
    const char* size;
    const char* attributes;  // markup, as it stands
};

struct TagListKind {
    // Whole-SectionName pattern, "Trend" or "Attach" followed by the groups
    // USO<i>, the driver part and Channel<N>.
    const char* sectionPattern;
    // The device's list section, from the device number and the channel number.
    std::string (*listSection)(const std::string& device, const std::string& chanel);
    const char* heading;  // the title after the device number
    const char* tableId;
    std::vector<TagFilterBox> filters;
    std::list<std::string> headings;
    std::list<std::string> columnAttributes;
    std::vector<std::string> descriptionKinds;  // filled in this order; the first description stored wins
    bool (*compareKeys)(const std::string&, const std::string&);
    bool groupColumn;           // a cell with the parameter's group between the description and the binding
    bool depField;              // the dep activator is printed and passed to the edit call
    const char* startField;     // the start flag's hidden field: "<name>" followed by this
    const char* editCall;       // the row's edit function
    const char* editMultiCall;  // onclick of the panel's edit button
};
