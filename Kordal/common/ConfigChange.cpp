#include "ConfigChange.h"

#include <sys/stat.h>

#include <cerrno>

#include "ChanelSections.h"
#include "KordalNumbers.h"

namespace Kordal {

bool LoadForChange(Pelmar::CPelmar& model, const std::string& path)
{
    if (model.Load() == 0) return true;
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void SetChanelCount(Pelmar::CPelmar& model)
{
    const long count = static_cast<long>(ChanelSections(model.sections).size());
    model.SetValue("[General Options]", "quan_channels", LongToText(count));
}

}  // namespace Kordal
