// dravik: keeps the controller's programming (PRG) or working (WORK) mode
// across reboots, fixes the mode of the current boot and reports it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HelpText.h"
#include "KordalNumbers.h"
#include "ModeFlags.h"

namespace {

constexpr int kFailed = 255;

// Its result is not looked at: the command has done its part either way.
void Reboot()
{
    int ignored = std::system("reboot");
    (void)ignored;
}

// once / on: set one flag, clear the other and this boot's mode, reboot.
int SetFlagAndReboot(const char* set, const char* clear)
{
    if (!FlagIsSet(set) && !CreateFlag(set)) return kFailed;
    RemoveFlag(clear);
    RemoveFlag(kPrgCurPath);
    Reboot();
    return 0;
}

int Off()
{
    RemoveFlag(kPrgOnPath);
    RemoveFlag(kPrgOncePath);
    RemoveFlag(kPrgCurPath);
    Reboot();
    return 0;
}

// The first start of a boot decides the mode from the hardware switch and the
// flags and records it; every later one returns the recorded mode.
int Start(const char* extCode)
{
    if (FlagIsSet(kPrgCurPath)) {
        long mode = 0;
        if (!ReadCurrentMode(mode)) return kFailed;
        return static_cast<int>(mode);
    }
    int mode = kModeWork;
    if (StrToLong32(extCode, nullptr, 10) != 0 || FlagIsSet(kPrgOncePath) || FlagIsSet(kPrgOnPath)) mode = kModePrg;
    if (!WriteCurrentMode(mode)) return kFailed;
    RemoveFlag(kPrgOncePath);
    return mode;
}

int Print()
{
    long mode = -1;
    if (!FlagIsSet(kPrgCurPath) || !ReadCurrentMode(mode)) mode = -1;
    std::printf("%ld\n", mode);
    return 0;
}

bool Is(const char* word, const char* command)
{
    return std::strcmp(word, command) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return kFailed;
    const char* command = argv[1];
    if (Is(command, "once")) return SetFlagAndReboot(kPrgOncePath, kPrgOnPath);
    if (Is(command, "on")) return SetFlagAndReboot(kPrgOnPath, kPrgOncePath);
    if (Is(command, "off")) return Off();
    if (Is(command, "start")) return argc < 3 ? kFailed : Start(argv[2]);
    if (Is(command, "print")) return Print();
    if (Is(command, "help") || Is(command, "--help")) {
        std::puts(HelpText());
        return 0;
    }
    return kFailed;
}
