#pragma once
// What the serial port dialog and the endpoint dialogs share: the drivers
// bound on the dialog's port, those that can still be bound, and the table
// of bound drivers with the ports their channels can move to.
#include <functional>
#include <map>
#include <string>

#include "ChanelSections.h"
#include "Ports.h"

namespace Kordal {

typedef std::map<std::string, std::string> DriverMap;  // driver key -> display name

// The catalogue's drivers of the channels of the kinds in mask that lie on
// port (key by key). With endpointsOnly a channel counts only when all its
// port keys hold values.
void CollectBoundDrivers(const SECTIONS& sections, unsigned mask, const Port& port, bool endpointsOnly,
                         const DriverMap& catalogue, DriverMap& bound);

// Erases from available the driver of every section whose name holds a
// channel section of the kinds in mask on port; the driver section must exist,
// its keys may be empty.
void EraseDriversOnPort(const SECTIONS& sections, unsigned mask, const Port& port, bool endpointsOnly,
                        DriverMap& available);

// The table "DriversTable": one row per display name (of drivers sharing a
// name the greatest key stays), each with a check box, the name and the cell
// that portCell gives for the driver key.
std::string BoundDriversTable(const DriverMap& bound, const std::function<std::string(const std::string&)>& portCell);

}  // namespace Kordal
