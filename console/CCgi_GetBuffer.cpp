/*
 * Reads the active console's screen from /dev/vcsa<N> into the four header bytes and the cell
 * vector, then writes both after the success byte. Send is virtual, so a subclass can encode the
 * same cells another way.
 */
#include "CCgi_GetBuffer.h"

#include <cstdio>
#include <new>

#include <fcntl.h>
#include <unistd.h>

CCgi_GetBuffer::CCgi_GetBuffer() : m_header{0, 0, 0, 0} {}

CCgi_GetBuffer::~CCgi_GetBuffer() {}

int CCgi_GetBuffer::Process()
{
    char path[100];
    std::snprintf(path, sizeof path, "/dev/vcsa%ld", m_console.Get());
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;

    if (::read(fd, m_header, sizeof m_header) != static_cast<ssize_t>(sizeof m_header)) {
        ::close(fd);
        return -1;
    }
    // Each cell is two bytes: an 80 by 25 screen gives 80 * 25 * 2 = 4000.
    const size_t size = static_cast<size_t>(m_header[0]) * m_header[1] * 2;
    try {
        m_cells.assign(size, 0);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return -1;
    }
    // One read: the device hands over the whole screen at once.
    ssize_t got = ::read(fd, m_cells.data(), size);
    ::close(fd);
    // A short read fails the request rather than sending a partial screen.
    if (got < 0 || static_cast<size_t>(got) < size) return -1;
    return Send() == 0 ? 0 : -1;
}

int CCgi_GetBuffer::Send()
{
    SendStatusOk(false);
    std::fwrite(m_header, 1, sizeof m_header, stdout);
    if (!m_cells.empty()) std::fwrite(m_cells.data(), 1, m_cells.size(), stdout);
    std::fflush(stdout);
    return 0;
}
