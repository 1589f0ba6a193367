#pragma once
// The overview of the general options page: every channel of kordal.ini with
// a link to its port dialog, its driver's description and its devices, each
// linked to its dialog and its two parameter lists.
#include <string>

#include "CPelmar.h"

// Prints the overview table. Showing it creates the missing per-driver links
// of the drivers directory (through the driver index).
void PrintChanelOverview(const Pelmar::SECTIONS& sections);

// The driver's text: its description with the first "(" and the first ")"
// after it removed, or typeUSO "(" typeProtocol ")" without a description.
std::string DriverTitle(std::string description, const std::string& typeUSO, const std::string& typeProtocol);
