/*
 * Entry point of getCompressedBuffer; the exit status reflects Run.
 */
#include "CCgi_GetCompressedBuffer.h"

int main()
{
    return RunConsoleCgi<CCgi_GetCompressedBuffer>();
}
