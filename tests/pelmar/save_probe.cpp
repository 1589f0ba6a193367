// Saves /plx/settings/kordal.ini in the sandbox:
//   save_probe fill <kilobytes>  adds that much to the loaded file, saves once
//                                and prints "save <result>";
//   save_probe loop              writes the two models it alternates between to
//                                a.ref and b.ref, then saves them to kordal.ini
//                                by turns until it is killed.
#include "CPelmar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char INI[] = "/plx/settings/kordal.ini";

void AddTags(Pelmar::CPelmar& model, int kilobytes, const std::string& mark)
{
    for (int i = 0; i < kilobytes * 16; ++i)
        model.sections["[Attach USO" + std::to_string(i / 50) + " Channel1]"]["АВ" + std::to_string(i)].push_back(
            mark + "Давление(1,2),koef=1");
}

}  // namespace

int main(int argc, char** argv)
{
    Pelmar::CPelmar loaded(INI);
    if (loaded.Load() != 0) return 2;
    if (argc == 3 && std::strcmp(argv[1], "fill") == 0) {
        AddTags(loaded, std::atoi(argv[2]), "");
        std::printf("save %d\n", loaded.Save());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "loop") == 0) {
        Pelmar::CPelmar a(INI), b(INI), refA("/plx/settings/a.ref"), refB("/plx/settings/b.ref");
        a.sections = b.sections = loaded.sections;
        AddTags(a, 300, "a");
        AddTags(b, 200, "b");
        refA.sections = a.sections;
        refB.sections = b.sections;
        if (refA.Save() != 0 || refB.Save() != 0) return 3;
        for (;;) {
            a.Save();
            b.Save();
        }
    }
    return 1;
}
