#pragma once
// The table of the attack sweep: every installed CGI with a realistic
// request to it and every request parameter it reads.
#include <string>
#include <utility>
#include <vector>

#include "CPelmar.h"
#include "IniCheck.h"

namespace robustness {

typedef std::vector<std::pair<std::string, std::string>> Params;

struct Program {
    std::string cgi;  // below the staged install, or an absolute path
    bool html;        // answers with an HTML page
    bool post;        // reads a POST body (through Init) as well as the query string
    bool makesLinks;  // creates the per-driver links in the drivers directory
    bool console;     // a web console CGI (consoles under /dev, the selector file in /tmp)
    // Its own frame (csd.cgi) rather than the module's: an unknown mode
    // answers nothing.
    bool ownFrame = false;
    // Every non-empty mode is the save (Quorvel.cgi): an attacked mode still saves.
    bool anyModeSaves = false;
    // Prints a row per stored device up to quan_USO: swept against the hostile
    // configuration with few devices (HostileFewDevices).
    bool listsDevices = false;
};

struct SweepRequest {
    std::string name;  // test name: program and request
    const Program* program;
    Params base;                      // the realistic request the attacks start from
    std::vector<std::string> params;  // the parameters attacked one by one; "" for the whole query string
    Change change;                    // what the base request does to kordal.ini
    // Further whole queries (label, query): huge counts of a repeated parameter.
    std::vector<std::pair<std::string, std::string>> extra;
};

const std::vector<SweepRequest>& SweepRequests();

// The base request turned to each channel stored in sections whose kind
// (serial, tcp, udp) the request names: its port parameters set to the
// channel's port, its driver parameters (type_USO and type_protocol, the
// first numbered pair, or a SectionName of the form
// "<type_USO>(<type_protocol>)Channel<N>", after a device "USO<i>",
// "TrendUSO<i>" or "AttachUSO<i>" where it has one) to the channel's driver.
// Each comes with a label.
std::vector<std::pair<std::string, Params>> StoredChanelRequests(const SweepRequest& request,
                                                                 const Pelmar::SECTIONS& sections);

}  // namespace robustness
