#pragma once
// The three sections of one device (USO) of a channel: its settings and its
// two tag lists. Numbers are used as written.
#include <string>

namespace Kordal {

// "[Options USO<device> Channel<chanel>]"
inline std::string DeviceOptionsSectionName(const std::string& device, const std::string& chanel)
{
    return "[Options USO" + device + " Channel" + chanel + "]";
}

// "[Attach USO<device> Channel<chanel>]": the operative parameters.
inline std::string AttachSectionName(const std::string& device, const std::string& chanel)
{
    return "[Attach USO" + device + " Channel" + chanel + "]";
}

// "[Trend USO<device> Channel<chanel>]": the archive parameters.
inline std::string TrendSectionName(const std::string& device, const std::string& chanel)
{
    return "[Trend USO" + device + " Channel" + chanel + "]";
}

}  // namespace Kordal
