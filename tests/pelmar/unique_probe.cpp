// Prints the next free channel, port and device numbers of
// /plx/settings/kordal.ini (device numbers of the section given as argument).
#include "CPelmar.h"

#include <cstdio>

int main(int argc, char** argv)
{
    std::string section = argc > 1 ? argv[1] : "";
    std::printf("%s %s %s\n", GetUniqueSectionNumberKorDal().c_str(), GetUniquePortNumberKorDal().c_str(),
                GetUniqueUSONumberKorDal(section).c_str());
    return 0;
}
