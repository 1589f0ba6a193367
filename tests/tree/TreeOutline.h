#pragma once
// Test helpers: a small INI text turned into a model, and a plain outline of
// a built tree (what was built, without the markup).
#include <string>

#include "CPelmar.h"

class CTree;

namespace tree_test {

// "[Section]" lines and "key=value" lines; a key may repeat (more values).
Pelmar::SECTIONS Model(const std::string& ini);

// One line per port, driver and device, indented by level:
//   serial com=<c> <section>[ last][ absent]
//   tcp <address>;<port>   udp <address>;<remote>;<local>
//     <caption> <section> '<description>'
//       <device section>[ last]
// A device whose two leaves are not Attach<s> and Trend<s> shows " BAD LEAVES".
std::string Outline(CTree& tree);

}  // namespace tree_test
