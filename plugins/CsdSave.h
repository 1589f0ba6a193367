#pragma once
// mode save: stores the request's values as one channel of vkrconf.ini.
#include <string>

#include "CCgiRequest.h"

// Stores tty, tel, tout, com_baud, com_databits, com_stopbits, com_parity,
// Init_str (as they come; empty ones drop their key) and the summary
// "string" into the request's section of the file at path. False, the file
// untouched, when the section cannot be stored as a name, the settings lock
// cannot be had, an existing file cannot be read or the save fails.
bool StoreCsdChannel(CCgiRequest& request, const std::string& path);

// The answer to a save: the page header alone, preceded by an error status
// when nothing was stored, so that the dialog stays open.
std::string CsdSaveAnswer(bool stored);
