#pragma once
// The fixed texts of the CSD dialog: its own HTTP header and HTML head, and
// the two scripts that the dialog's buttons run.
#include <string>

// The HTTP header and the HTML head, up to the opening body tag; it does not
// end with a line feed (the program adds one when it writes it).
extern const std::string PAGE_HEADER;

// The script elements _onClose_ and _onApply_, ending with a line feed.
extern const std::string JAVASCRIPT;
