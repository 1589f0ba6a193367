#pragma once
// mode save: stores the request's values as one channel of vkrconf.ini.
#include <string>

#include "CCgiRequest.h"

// Stores tty, tel, tout, com_baud, com_databits, com_stopbits, com_parity,
// Init_str (as they come; empty ones drop their key) and the summary
// "string" into the request's section of the file at path, and answers with
// the page header alone. Nothing is stored, the file untouched, and the
// answer is an error status, so that the dialog stays open, when the section
// or a value would not read back as it was typed, the settings lock cannot be
// had, an existing file cannot be read or the save fails.
void SaveCsdChannel(const CCgiRequest& request, const std::string& path);
