/*
 * Replaces the plain cell dump with one zlib stream, which DeflateBuffer builds from the cells
 * that CCgi_GetBuffer::Process read; the header bytes go out unchanged.
 */
#include "CCgi_GetCompressedBuffer.h"

#include <cstdio>
#include <cstdlib>

#include <zlib.h>

#include "DeflateBuffer.h"

int CCgi_GetCompressedBuffer::Send()
{
    unsigned char* packed = nullptr;
    unsigned long packedLength = 0;
    // On failure nothing is written, so Process returns -1 and Run sends 0x01.
    if (DeflateBuffer(m_cells.data(), m_cells.size(), Z_DEFAULT_COMPRESSION, &packed, &packedLength) != 0) return -1;

    // Little-endian: a length of 4000 (0x0FA0) gives A0 0F 00 00.
    const unsigned char length[4] = {
        static_cast<unsigned char>(packedLength & 0xFF),
        static_cast<unsigned char>((packedLength >> 8) & 0xFF),
        static_cast<unsigned char>((packedLength >> 16) & 0xFF),
        static_cast<unsigned char>((packedLength >> 24) & 0xFF),
    };
    SendStatusOk(false);
    std::fwrite(m_header, 1, sizeof m_header, stdout);
    std::fwrite(length, 1, sizeof length, stdout);
    std::fwrite(packed, 1, packedLength, stdout);
    std::fflush(stdout);
    std::free(packed);
    return 0;
}
