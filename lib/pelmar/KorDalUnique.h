#pragma once
// The next free numbers of a loaded kordal.ini model, as decimal text; the
// exported functions in CPelmar.h apply them to /plx/settings/kordal.ini.
#include "CPelmar.h"

#include <string>

namespace Pelmar {

std::string NextChannelNumber(const CPelmar& model);
std::string NextPortNumber(const CPelmar& model);
// The same, above every UDP IP_port_local as well: no port of a network
// channel, remote or local, equals it.
std::string NextFreePortNumber(const CPelmar& model);
std::string NextUSONumber(CPelmar& model, const std::string& section);

}  // namespace Pelmar
