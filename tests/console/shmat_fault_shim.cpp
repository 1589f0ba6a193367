// Preloaded into a console CGI in the sandbox, makes every shmat fail as it
// does when the address space is exhausted.
#include <sys/shm.h>

#include <cerrno>

extern "C" void* shmat(int, const void*, int)
{
    errno = ENOMEM;
    return reinterpret_cast<void*>(-1);
}
