#pragma once
// What an action page may have done to kordal.ini: the saved file is read
// back through the configuration library, and its sections are compared with
// those of the file before the request.
#include <gtest/gtest.h>

#include <string>

#include "CPelmar.h"

namespace robustness {

// What a request documentedly does to kordal.ini.
enum class Change {
    None,        // nothing: the file keeps its bytes
    Adds,        // new channels (bind, eth.cgi save): every section stays, quan_channels may change
    Moves,       // port values of channels (changeport, save): every section but the channel sections stays
    Renumbers,   // drops channels and numbers the rest 1..n (unbind, eth.cgi remove)
    Options,     // the general options (Quorvel.cgi save): only var_primary, work_mode and
                 // roll_trend_conv of [General Options] change or go
    CsdSection,  // one section of vkrconf.ini (csd.cgi save): kordal.ini keeps its bytes
    Devices,     // devices (USO.cgi save and removal of parameters, addUSO, removeUSO): device
                 // sections change, appear or go, and quan_USO of a channel's options
};

// The file's bytes (CP866) read through Pelmar::CPelmar::Load.
::testing::AssertionResult LoadIni(const std::string& cp866, Pelmar::SECTIONS& sections);

// kordal.ini after the request (after; "" when it is gone) against before:
// either unchanged, or a file that loads and shows only the given change;
// every section that belongs to no channel keeps its keys and values (but
// quan_channels), no key or section holds a marker of an injected line, and
// no NUL or carriage return came in.
::testing::AssertionResult ConfigurationKept(Change change, const std::string& before, const std::string& after);

// vkrconf.ini after a csd.cgi save against before: either unchanged, or a
// file that loads with one section new or changed, in which only the
// channel's keys (the eight settings and "string") changed and "string" is
// set; every other section kept, no injected line, no NUL or carriage return.
::testing::AssertionResult CsdSectionKept(const std::string& before, const std::string& after);

// A section that belongs to a channel: [Channel<N> kind], [Options Channel<N>],
// [Options|Attach|Trend USO<i> Channel<N>].
bool IsChanelOwned(const std::string& section);

}  // namespace robustness
