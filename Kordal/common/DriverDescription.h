#pragma once
// Opening the description of the driver type_USO + type_protocol for the tag
// pages: its per-driver file, reached through the link the tree keeps, or else
// its section of olddrv.ini.
#include <memory>
#include <string>

#include "CDriverDescriptionParser.h"

namespace Kordal {

// The loaded description. The per-driver file is read only when the name
// names a regular file of the drivers directory (a FIFO or a directory is a
// file that cannot be opened); otherwise olddrv.ini is searched for the pair.
// An empty name reads nothing: the description is empty.
std::unique_ptr<Pelmar::CDriverDescriptionParser> OpenDriverDescription(const std::string& typeUSO,
                                                                        const std::string& typeProtocol);

// The loaded description from the per-driver file alone, without the
// fall-back to olddrv.ini; null when that file cannot be opened (no plain
// file name, no regular file, unreadable): the pages then show no described rows.
std::unique_ptr<Pelmar::CDriverDescriptionParser> OpenDriverDescriptionFile(const std::string& typeUSO,
                                                                            const std::string& typeProtocol);

}  // namespace Kordal
