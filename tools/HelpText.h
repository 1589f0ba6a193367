#pragma once
// The help text in CP1251, NUL-terminated, without its final line feed
// (puts adds it).
const char* HelpText();
