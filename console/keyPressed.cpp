/*
 * Entry point of keyPressed; the exit status reflects Run.
 */
#include "CCgi_KeyPressed.h"

int main()
{
    return RunConsoleCgi<CCgi_KeyPressed>();
}
