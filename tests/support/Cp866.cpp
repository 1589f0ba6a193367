/*
 * Converts text between UTF-8 and the CP866 code page through iconv, in either direction.
 */
#include "Sandbox.h"

#include <cerrno>
#include <iconv.h>

namespace kordal_test {

namespace {

// Converts with iconv; a character the target cannot hold becomes '?'.
std::string Convert(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv_open " << from << " -> " << to << " failed";
        return in;
    }
    std::string out;
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[4096];
    // Each pass converts into a 4 KiB buffer and appends what was written; E2BIG only means the
    // buffer filled, so the loop goes on. On any other error one '?' replaces the bad sequence:
    // its first byte and the continuation bytes (10xxxxxx) after it are skipped, so the two bytes
    // 0xC3 0xA9 of one UTF-8 character give a single '?'.
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ / EINVAL: skip one input byte of the bad sequence
            out += '?';
            ++src;
            --srcLeft;
            while (srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                ++src;
                --srcLeft;
            }
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string ToCp866(const std::string& utf8)
{
    return Convert("CP866", "UTF-8", utf8);
}

std::string FromCp866(const std::string& cp866)
{
    return Convert("UTF-8", "CP866", cp866);
}

}  // namespace kordal_test
