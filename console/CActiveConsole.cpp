#include "CActiveConsole.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <fcntl.h>
#include <unistd.h>

#include "KordalPaths.h"

namespace {

const char kKeyFile[] = "/tmp/web_act_console.shm";
const int kProjectId = 50;
const size_t kSegmentSize = 4;

void RemoveKeyFile()
{
    ::unlink(kKeyFile);
}

// Creates the key file, empty, when it does not exist yet. The file lives in
// /tmp, where anyone may plant a link in its place: a dangling link is
// refused rather than followed (a link to an existing file only lends that
// file's key to ftok; it is never opened), and a file that appears meanwhile
// is opened as it is, never truncated. O_NONBLOCK keeps a planted FIFO from
// stalling the open.
int EnsureKeyFile()
{
    if (::access(kKeyFile, F_OK) == 0) return 0;
    int fd = OpenNoFollow(kKeyFile, O_RDWR | O_CREAT | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    return ::close(fd) == 0 ? 0 : -1;
}

}  // namespace

CActiveConsole::CActiveConsole() : m_id(0), m_key(0), m_value(nullptr), m_creator(false), m_attached(false) {}

CActiveConsole::~CActiveConsole()
{
    if (m_attached) ::shmdt(m_value);
}

int CActiveConsole::Open()
{
    if (EnsureKeyFile() != 0) return -1;

    m_key = ::ftok(kKeyFile, kProjectId);
    if (m_key == static_cast<key_t>(-1)) {
        RemoveKeyFile();
        return -1;
    }

    m_id = ::shmget(m_key, kSegmentSize, IPC_CREAT | IPC_EXCL | 0777);
    m_creator = m_id != -1;
    if (!m_creator) {
        m_id = ::shmget(m_key, kSegmentSize, 0777);
        if (m_id == -1) {
            RemoveKeyFile();
            return -1;
        }
    }

    void* addr = ::shmat(m_id, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
        if (m_creator) ::shmctl(m_id, IPC_RMID, nullptr);
        RemoveKeyFile();
        return -1;
    }

    m_value = static_cast<int*>(addr);
    m_keyFile = kKeyFile;
    m_attached = true;
    if (m_creator) {
        *m_value = 0;
        *m_value = 1;
    }
    return 0;
}

// A value outside 1 to 9 counts as 1: a segment that another process has
// just created holds 0 until its creator stores 1, and console 0 is the one
// in front, never served.
long CActiveConsole::Get() const
{
    const int n = *m_value;
    return n >= 1 && n <= 9 ? n : 1;
}

int CActiveConsole::Set(unsigned n)
{
    if (n < 1 || n > 9) return -1;
    *m_value = static_cast<int>(n);
    return 0;
}
