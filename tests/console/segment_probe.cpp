// Prepares the console selector's shared memory inside the sandbox, as other
// processes may have left it:
//   segment_probe <number>  the segment exists and holds that number (a
//                           segment just created by another process holds 0)
//   segment_probe small     a 1-byte segment holds the selector's key, so the
//                           4-byte lookup fails
// The key file is created when missing. Exit status 0, or 1 on failure.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char keyFile[] = "/tmp/web_act_console.shm";
    if (argc != 2) return 1;
    const int fd = ::open(keyFile, O_RDWR | O_CREAT, 0666);
    if (fd < 0 || ::close(fd) != 0) return 1;
    const key_t key = ::ftok(keyFile, 50);
    if (key == static_cast<key_t>(-1)) return 1;
    if (std::strcmp(argv[1], "small") == 0) return ::shmget(key, 1, IPC_CREAT | IPC_EXCL | 0777) == -1 ? 1 : 0;

    const int id = ::shmget(key, 4, IPC_CREAT | 0777);
    if (id == -1) return 1;
    void* addr = ::shmat(id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) return 1;
    *static_cast<int*>(addr) = std::atoi(argv[1]);
    return ::shmdt(addr) == 0 ? 0 : 1;
}
