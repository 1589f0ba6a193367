#pragma once
// Leaving a page's large objects to the process's exit. A page is the last
// thing its process does, so its models are not freed node by node, which
// costs about a tenth of a page on a large configuration. Sanitizer builds
// free them at the exit instead, so that their leak check reports only real
// leaks.
#include <functional>
#include <vector>

#include "SanitizerBuild.h"

// Takes an object made with new that lives until the process ends.
template <class Object>
Object& LeaveToExit(Object* object)
{
#ifdef KORDAL_SANITIZER_BUILD
    struct Held {
        std::vector<std::function<void()>> deleters;
        ~Held()
        {
            for (auto it = deleters.rbegin(); it != deleters.rend(); ++it) (*it)();
        }
    };
    static Held held;
    held.deleters.push_back([object] { delete object; });
#endif
    return *object;
}
