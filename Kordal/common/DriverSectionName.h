#pragma once
// The SectionName of a driver's links, "<type_USO>(<type_protocol>)Channel<N>",
// and of a device's, "USO<i><type_USO>(<type_protocol>)Channel<N>".
//
// Read as the whole-text matches of "(.*)\((.*)\)Channel(\d{1,5})" and
// "USO(\d{1,5})(.*)\((.*)\)Channel(\d{1,5})" would read them (greedy groups:
// type_USO runs up to the last "(" before ")Channel<N>"; no group holds a line
// feed), but in one pass, so that a request of any length is answered at once.
#include <string>

namespace Kordal {

// True on a match, with the three parts; false leaves the outputs unchanged.
bool ParseDriverSectionName(const std::string& text, std::string& typeUSO, std::string& typeProtocol,
                            std::string& chanelNumber);

// The same with the device number in front.
bool ParseDeviceSectionName(const std::string& text, std::string& usoNumber, std::string& typeUSO,
                            std::string& typeProtocol, std::string& chanelNumber);

}  // namespace Kordal
