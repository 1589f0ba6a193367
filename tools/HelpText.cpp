/*
 * Converts a UTF-8 help text into CP1251 while compiling and hands out the converted bytes through
 * HelpText(). ToCp1251 runs as a constant expression over the source array and fills a buffer of
 * the same size plus a validity flag. A static_assert on that flag turns any character without a
 * mapping into a build error. At run time HelpText only returns a pointer into the finished
 * constant array.
 */
#include "HelpText.h"

#include <cstddef>

namespace {

// The text as it reads; it is turned into CP1251 while compiling.
constexpr char kHelpUtf8[] =
    "dravik once - переводит ЛУНВ в режим PRG (один раз).\n"
    "\n"
    "dravik on - переводит ЛУНВ в режим программирования (навсегда).\n"
    "\n"
    "dravik off - переводит ЛУНВ в режим нормальной работы (навсегда).\n"
    "\n"
    "dravik start <ext_code> - иниц. действия.\n"
    "  ext_code задает аппаратный признак DRAVIK (0 или 1).\n"
    "  Код возврата будет 1, если в текущий момент режим PRG; 0 - если режим WORK.\n"
    "  Дополнительно, сбрасывает флаг, выставленный при выполнении dravik once"
    " (иначе контроллер всегда будет стартовать в режиме PRG).\n"
    " \n"
    "dravik print - выводит на экран 1, если в текущий момент режим PRG; 0 - если режим WORK;"
    " -1 - если ошибка (неправильно настроен контроллер).\n"
    " \n"
    "dravik help\n"
    "dravik --help\n"
    "  Выводит этот хелп.\n"
    "\n";

// N is the source size including its terminator; the output never needs more, since ASCII copies
// one byte to one byte and each Cyrillic letter shrinks from two bytes to one. The zero
// initialiser leaves any unused tail as NUL.
template <std::size_t N>
struct Cp1251Text {
    char bytes[N] = {};
    bool valid = true;
};

// ASCII stays as it is; the Russian letters map onto CP1251. Anything else
// marks the result invalid, which stops the build below.
template <std::size_t N>
constexpr Cp1251Text<N> ToCp1251(const char (&utf8)[N])
{
    Cp1251Text<N> out;
    std::size_t o = 0;
    std::size_t i = 0;
    // Stopping at N - 1 skips the source's own terminator, so a missing final character is never
    // read as input.
    while (i + 1 < N) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.bytes[o++] = utf8[i++];
            continue;
        }
        unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
        // Only two-byte sequences are accepted: a three-byte lead such as 0xE2 fails the 0xC0 test
        // and marks the result invalid.
        if ((lead & 0xE0) != 0xC0 || (next & 0xC0) != 0x80) {
            out.valid = false;
            break;
        }
        // Worked example: the bytes 0xD0 0x90 give (0x10 << 6) | 0x10 = 0x410, the first letter of
        // the range, which the next step writes as 0xC0.
        unsigned code = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
        i += 2;
        if (code >= 0x410 && code <= 0x44F)  // А..я
            out.bytes[o++] = static_cast<char>(code - 0x410 + 0xC0);
        else if (code == 0x401)  // Ё
            out.bytes[o++] = static_cast<char>(0xA8);
        else if (code == 0x451)  // ё
            out.bytes[o++] = static_cast<char>(0xB8);
        else {
            out.valid = false;
            break;
        }
    }
    // o stays at most N - 1, because each pass consumes at least as many input bytes as it writes.
    out.bytes[o] = '\0';
    return out;
}

// Being constexpr, the whole conversion runs during compilation, so the static_assert below can
// check its result.
constexpr Cp1251Text<sizeof kHelpUtf8> kHelp = ToCp1251(kHelpUtf8);
static_assert(kHelp.valid, "the help text holds a character without a CP1251 mapping here");

}  // namespace

const char* HelpText()
{
    return kHelp.bytes;
}
