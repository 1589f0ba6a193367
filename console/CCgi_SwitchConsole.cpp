#include "CCgi_SwitchConsole.h"

#include <string>

#include "KordalNumbers.h"

int CCgi_SwitchConsole::Process()
{
    std::string value;
    if (m_query.Lookup("console", value) != 0) return -1;
    // The number is checked as read (strtol on the 32-bit controller), before
    // it is narrowed: "-4294967293" saturates and is refused, not wrapped to 3.
    long number = StrToLong32(value.c_str(), nullptr, 10);
    if (number < 1 || number > 9) return -1;
    if (m_console.Set(static_cast<unsigned>(number)) != 0) return -1;
    return SendStatusOk(true);
}
