/*
 * Entry point of getBuffer; the exit status reflects Run.
 */
#include "CCgi_GetBuffer.h"

int main()
{
    return RunConsoleCgi<CCgi_GetBuffer>();
}
