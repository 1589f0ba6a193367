#pragma once
// One CSD modem channel: a section "[<section>]" of vkrconf.ini, its keys and
// the defaults the dialog shows for missing or empty values.
#include <string>

// The keys of a channel in the order the dialog reads and the save stores them.
extern const char* const CSD_KEYS[8];

// The default shown for a key, or "" for a key without one (tel, Init_str).
std::string CsdDefault(const std::string& key);

// The one to five digits N of a section "ttyS<N>_add" (whole-text match), or "".
std::string Extract_ttyS_Number(std::string section);

// The dialog's title: "Порт №" N+1 "(ttyS" N ")"; for no digits Порт №1(ttyS).
std::string CsdTitle(const std::string& section);

// "[" section "]".
std::string CsdSectionName(const std::string& section);

// True when section can be written as a section name that reads back the
// same: not empty, no ":" (a load cuts the line there and the keys fall into
// the section before it), no control character, and only characters that
// CP866 has (any other would be written as "?").
bool IsStorableSection(const std::string& section);

// The summary stored under "string": tty ", tel-" tel ",tout-" tout.
std::string CsdSummary(const std::string& tty, const std::string& tel, const std::string& tout);
