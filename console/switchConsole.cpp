/*
 * Entry point of switchConsole; the exit status reflects Run.
 */
#include "CCgi_SwitchConsole.h"

int main()
{
    return RunConsoleCgi<CCgi_SwitchConsole>();
}
