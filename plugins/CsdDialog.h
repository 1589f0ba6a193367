#pragma once
// mode load: the dialog of one channel, filled from vkrconf.ini.
#include <string>

// The whole answer (header, scripts and dialog) for the channel section,
// read from the vkrconf.ini at path; a file or section that cannot be read
// shows the defaults.
std::string CsdDialog(const std::string& section, const std::string& path);
