#pragma once
// The mode flag files: PRG for good, PRG for the next boot only, and the
// mode fixed for the current boot.

constexpr const char* kPrgOnPath = "/plx/etc/prg_on";
constexpr const char* kPrgOncePath = "/plx/etc/prg_once";
constexpr const char* kPrgCurPath = "/tmp/prg_cur";

constexpr int kModeWork = 0;
constexpr int kModePrg = 1;

// A flag is set when its path names a regular file.
bool FlagIsSet(const char* path);

// Creates an empty flag file (truncating an existing one).
// False when the file cannot be opened or closed.
bool CreateFlag(const char* path);

// Removes a flag file; a missing one does not matter.
void RemoveFlag(const char* path);

// Reads the mode recorded for this boot: the number on the first line of
// prg_cur. False when the file cannot be opened, yields no line or cannot
// be closed.
bool ReadCurrentMode(long& mode);

// Records the mode of this boot in prg_cur as one line.
// False when the file cannot be created or written.
bool WriteCurrentMode(int mode);
