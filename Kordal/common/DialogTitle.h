#pragma once
// The title block at the top of a dialog or list page.
#include <string>

namespace Kordal {

// "<div ... id=\"EditDlgTitle\"><font size=\"SIZE\">TEXT</font> </div>"; text
// is markup, escaped by the caller where it holds request or INI text.
inline std::string DialogTitle(const std::string& text, const char* fontSize = "+2")
{
    return std::string("<div width=\"100%\" align=\"center\" id=\"EditDlgTitle\"><font size=\"") + fontSize + "\">" +
           text + "</font> </div>";
}

}  // namespace Kordal
