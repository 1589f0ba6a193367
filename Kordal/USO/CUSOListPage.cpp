/*
 * Loads kordal.ini once in the constructor and only reads it. Build reads the target channel's
 * driver, finds the template channel on portID with that driver, and turns that channel's quan_USO
 * into a select of numbered choices.
 */
#include "CUSOListPage.h"

#include <map>

#include "ChanelSections.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "TemplateChanel.h"
#include "libui.h"

using namespace Kordal;

CUSOListPage::CUSOListPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    config = new Pelmar::CPelmar(Paths::KORDAL_INI);
    config->Load();
    portID = request->params["portID"];
    ChanelSectionNum = request->params["ChanelSectionNum"];
}

CUSOListPage::~CUSOListPage()
{
    delete config;
}

// One choice per device of the first channel on the port that runs the
// target channel's driver, the same channel addUSO copies from.
void CUSOListPage::Build()
{
    CTolvan::Build();
    const std::string target = OptionsSectionName(ChanelSectionNum);
    const std::string& typeUSO = FirstValue(config->sections, target, "type_USO");
    const std::string& typeProtocol = FirstValue(config->sections, target, "type_protocol");

    long count = 0;
    std::string number;
    // Without a matching template channel, count stays 0 and the select gets no choices.
    if (FindTemplateChanel(config->sections, portID, typeUSO, typeProtocol, ANY_KIND, number))
        count = ReadLong(FirstValue(config->sections, OptionsSectionName(number), "quan_USO"));

    std::map<int, std::string> choices;
    // For a quan_USO of 3 the choices are 1 УСО1, 2 УСО2, 3 УСО3; a count below 1 gives none, and
    // the cap keeps the int cast in range.
    for (long j = 1; j <= count && j <= Limits::MAX_SECTION_NUMBER; ++j)
        choices[static_cast<int>(j)] = "УСО" + std::to_string(j);
    PrintPage(ui_select("USO", 1, choices, "1", "0", "0", "0", ""));
}
