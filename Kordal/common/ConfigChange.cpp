/*
 * Runs one change to a configuration model under a lock. The constructor takes the lock and loads
 * the model, and its outcome becomes the first status. The Accept methods check request text
 * before it is stored. The first fault, or a Refuse call, ends the change, and later refusals keep
 * that first reason. Finish must come last: it saves only a change that is still Ready, releases
 * the lock, and then prints either the page frame with the held output or a plain error answer.
 */
#include "ConfigChange.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>

#include "ChanelSections.h"
#include "KordalNumbers.h"
#include "ParamValue.h"
#include "PlainAnswer.h"

namespace Kordal {

namespace {

const char kNothingStored[] = "; nothing was stored.";

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ConfigChange::ConfigChange(Pelmar::CPelmar& model)
    : model(model), file(BaseName(model.FileName())), status(Status::Ready)
{
    // The checks run in order: lock directory first, then lock held, then load. The first one that
    // fails sets the status.
    if (lock.Unopenable())
        status = Status::NoDirectory;
    else if (!lock.Held())
        status = Status::Busy;
    else if (!LoadForChange(model, model.FileName()))
        status = Status::Unreadable;
}

void ConfigChange::Refuse(const std::string& why)
{
    // Only the first refusal counts; any status other than Ready is left as it is.
    if (status != Status::Ready) return;
    status = Status::Refused;
    reason = why;
}

bool ConfigChange::AcceptValue(const CCgiRequest& request, const std::string& param, const std::string& field)
{
    return AcceptText(request, param, field, TextUse::Value);
}

bool ConfigChange::AcceptKey(const CCgiRequest& request, const std::string& param, const std::string& field)
{
    return AcceptText(request, param, field, TextUse::Key);
}

bool ConfigChange::AcceptLine(const std::string& key, const std::string& value, const std::string& field)
{
    if (status != Status::Ready) return false;
    const char* fault = StoredLineFault(key, value);
    if (!fault) return true;
    Refuse(Unstorable(field, fault));
    return false;
}

bool ConfigChange::AcceptText(const CCgiRequest& request, const std::string& param, const std::string& field,
                              TextUse use)
{
    if (status != Status::Ready) return false;
    // A parameter named in cutNames is refused whatever its parsed value, because that value is
    // not the text that was sent.
    const char* fault = request.cutNames.count(param) ? "did not arrive whole (a NUL byte or a line feed cut it)"
                                                      : StoredTextFault(ParamValue(request.params, param), use);
    if (!fault) return true;
    Refuse(Unstorable(field.empty() ? param : field, fault));
    return false;
}

std::string ConfigChange::Unstorable(const std::string& field, const char* fault) const
{
    return field + " cannot be stored in " + file + " as typed: it " + fault;
}

bool ConfigChange::Finish(const std::function<void()>& printFrame)
{
    // The lock is released before any output, on success and on failure alike.
    const bool stored = status == Status::Ready && model.Save() == 0;
    lock.Release();
    if (stored) {
        printFrame();
        std::fwrite(held.data(), 1, held.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    switch (status) {
    case Status::Busy:
        AnswerPlain("503 Service Unavailable",
                    file + " is being changed by another request, which did not end in time" + kNothingStored);
        break;
    case Status::NoDirectory:
        AnswerPlain("500 Internal Server Error",
                    std::string("the settings directory cannot be opened") + kNothingStored);
        break;
    case Status::Unreadable:
        AnswerPlain("500 Internal Server Error", file + " is there but cannot be read" + kNothingStored);
        break;
    case Status::Refused: AnswerPlain("500 Internal Server Error", reason + kNothingStored); break;
    // Ready at this point means Save itself returned nonzero.
    case Status::Ready: AnswerPlain("500 Internal Server Error", file + " could not be saved" + kNothingStored); break;
    }
    return false;
}

bool ConfigChange::Finish(CTolvan& page)
{
    // The qualified call skips any override in the derived page, so only the base frame is
    // printed.
    return Finish([&page] { page.CTolvan::Build(); });
}

bool LoadForChange(Pelmar::CPelmar& model, const std::string& path)
{
    if (model.Load() == 0) return true;
    struct stat st;
    // A missing file counts as loadable, so the change starts empty and Save can create the file.
    // A file that exists but fails to load returns false.
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void SetChanelCount(Pelmar::CPelmar& model)
{
    const long count = static_cast<long>(ChanelSections(model.sections).size());
    // quan_channels becomes the number of channel sections of every kind. Call this after sections
    // are added or removed so the count matches the model.
    model.SetValue("[General Options]", "quan_channels", LongToText(count));
}

}  // namespace Kordal
