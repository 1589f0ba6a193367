// Driver descriptions: the input is a CP866 description file. It is read as
// a per-driver file with Load() and as olddrv.ini with Load(type, protocol)
// (the words of one of its driver sections, else two empty words), and every
// query is asked of both, over every section and key the file has.
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CDriverDescriptionParser.h"
#define KORDAL_FUZZ_NO_FSYNC
#include "FuzzSupport.h"

using Pelmar::PARAM_ARGUMENT;
using Pelmar::PARAM_DESCRIPTION;

namespace {

// Probe makes driverName and newFormat reachable as public members, so the checks can see which
// file form a Load selected.
class Probe : public Pelmar::CDriverDescriptionParser {
public:
    explicit Probe(std::string& path) : CDriverDescriptionParser(path) {}
    using CDriverDescriptionParser::driverName;
    using CDriverDescriptionParser::newFormat;
};

// Counts the arguments in the first "(" and the next ")" after it as the commas between them plus
// one, or 0 when that pair is missing. For example, "f(a,b)" gives 2, and "f()" gives 1 because
// the loop finds no comma.
int ReferenceArgumentCount(const std::string& signature)
{
    size_t open = signature.find('(');
    if (open == std::string::npos) return 0;
    size_t close = signature.find(')', open);
    if (close == std::string::npos) return 0;
    int count = 1;
    for (size_t i = open + 1; i < close; ++i) count += signature[i] == ',';
    return count;
}

// Runs every query on one loaded parser. The five channel queries share one list and are only run,
// not checked.
void AskEverything(Probe& parser)
{
    parser.GetDriverDescription();

    std::list<PARAM_ARGUMENT> list;
    parser.GetChanelSerialDescription(list);
    parser.GetChanelUDPDescription(list);
    parser.GetChanelTCPDescription(list);
    parser.GetOptionsChanelDescription(list);
    parser.GetChanelOptionUSODescription(list);

    // The loop walks a copy of the names, so it stays valid even if a query changes sections.
    std::vector<std::string> names;
    for (const auto& s : parser.sections) names.push_back(s.first);
    for (std::string& name : names) {
        std::list<PARAM_ARGUMENT> settings, arguments;
        parser.GetSectionDesctiption(name, settings);
        // Each name came from sections, so the lookup must succeed, and its settings and arguments
        // must pair one to one.
        FUZZ_CHECK(parser.GetArgumentsDescription(name, arguments) == 0, "an existing section was not found");
        FUZZ_CHECK(settings.size() == arguments.size(), "settings and arguments of one section differ in number");
    }

    // Descriptions are filed under (name, argument count), and each must sit under its own name
    // and count.
    for (const char* kind : {"Attach", "Trend"}) {
        std::map<std::pair<std::string, short>, PARAM_DESCRIPTION> descriptions;
        parser.GetParamsDescriptions(kind, descriptions);
        for (const auto& d : descriptions) {
            FUZZ_CHECK(d.first.first == d.second.name, "a description filed under another name");
            FUZZ_CHECK(d.first.second == static_cast<short>(d.second.arguments.size()),
                       "a description filed under another argument count");
            // Only the olddrv.ini form also ties the argument count to the signature's bracket.
            if (!parser.newFormat)
                FUZZ_CHECK(static_cast<int>(d.second.arguments.size()) == ReferenceArgumentCount(d.second.signature),
                           "an olddrv.ini parameter with the wrong number of arguments");
        }
    }

    for (const auto& s : parser.sections) {
        for (const auto& k : s.second) {
            for (std::string value : k.second) {
                FUZZ_CHECK(parser.GetParamArgumentCount(value) == ReferenceArgumentCount(value),
                           "argument count of a signature");
                // Presetting both outputs to "unset" shows whether a failed split left them
                // untouched. For "a=b=c", the key must be "a" and the rest "b=c".
                std::string key = "unset", rest = "unset";
                const int split = parser.SplitKeyWord_Value(value, key, rest);
                if (value.find('=') == std::string::npos) {
                    FUZZ_CHECK(split == -1 && key == "unset" && rest == "unset", "a line without \"=\" was split");
                } else {
                    FUZZ_CHECK(split == 0 && key == value.substr(0, value.find('=')) &&
                                   rest == value.substr(value.find('=') + 1),
                               "a line was split at another \"=\" than its first");
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The parsers read a path, so the input is written to a file first.
    std::string path = fuzz::WorkDir() + "/driver.ini";
    fuzz::WriteFile(path, data, size);

    Probe perDriver(path);
    const int count = perDriver.Load();
    // Load() must return the section count and select the per-driver form.
    FUZZ_CHECK(count == static_cast<int>(perDriver.sections.size()), "Load() must give the number of sections");
    FUZZ_CHECK(perDriver.newFormat, "Load() must select the per-driver form");
    AskEverything(perDriver);

    // Collects, from each section, the first type_USO and type_protocol values when both are
    // present and non-empty.
    std::vector<std::pair<std::string, std::string>> drivers;
    for (const auto& s : perDriver.sections) {
        auto type = s.second.find("type_USO");
        auto protocol = s.second.find("type_protocol");
        if (type != s.second.end() && !type->second.empty() && protocol != s.second.end() && !protocol->second.empty())
            drivers.emplace_back(type->second.front(), protocol->second.front());
    }
    std::pair<std::string, std::string> words;
    // The input size picks one pair the same way on every run. For example, with 3 pairs and size
    // 10, it picks drivers[1]. With no pairs, both words stay empty.
    if (!drivers.empty()) words = drivers[size % drivers.size()];

    // A second parser reads the same file in the olddrv.ini form.
    Probe old(path);
    FUZZ_CHECK(old.Load(words.first, words.second) == static_cast<int>(old.sections.size()),
               "Load(type, protocol) must give the number of sections");
    FUZZ_CHECK(!old.newFormat, "Load(type, protocol) must select the olddrv.ini form");
    AskEverything(old);
    return 0;
}
