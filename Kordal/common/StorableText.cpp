/*
 * Checks text before it is written to the INI file, so that it reads back unchanged.
 * StoredTextFault tests the raw text one rule at a time and returns the first failing rule as a
 * fixed phrase. StoredLineFault builds the whole "key=value" line and passes it through the reader
 * that loading uses. RoundTripsCp866 supplies the encoding test by converting the text to CP866
 * and back.
 */
#include "StorableText.h"

#include "CEncodingConverter.h"
#include "CPelmar.h"

namespace Kordal {

const char* StoredTextFault(const std::string& text, TextUse use)
{
    if (text.find('\0') != std::string::npos) return "holds a NUL byte";
    if (text.find_first_of("\r\n") != std::string::npos) return "holds a line break";
    if (text.find(':') != std::string::npos) return "holds \":\", where a comment starts";
    // Only a key is refused for "=": a value may hold one, because the first "=" on the line has
    // already ended the key.
    if (use == TextUse::Key && text.find('=') != std::string::npos) return "holds \"=\", where a key ends";
    if (!RoundTripsCp866(text)) return "holds a character that CP866 lacks, or bytes that are no UTF-8";
    return nullptr;
}

const char* StoredLineFault(const std::string& key, const std::string& value)
{
    if (value.empty()) return nullptr;  // no line is written
    const std::string line = key + "=" + value;
    const Pelmar::IniLine read = Pelmar::ReadIniLine(line);
    if (read.kind == Pelmar::IniLine::SECTION) return "starts with \"[\", as a section does";
    // Any change the reader makes to the name or the value fails here, not only a line read as a
    // section head.
    if (read.kind != Pelmar::IniLine::KEY || read.name != key || read.value != value)
        return "does not read back beside its value";
    return nullptr;
}

// ASCII is CP866's first half; any other text goes there and back through
// the converter that loading and saving use. One converter serves the process.
bool RoundTripsCp866(const std::string& text)
{
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return text.find('\0') == std::string::npos;

    // Both statics are set up once, on the first non-ASCII text; if Init fails then, every later
    // non-ASCII text is refused.
    static CEncodingConverter converter;
    static const bool ready = converter.Init(Pelmar::CP866) == 0;
    if (!ready || text.find('\0') != std::string::npos) return false;
    const char* cp866 = converter.From_UTF8(text.c_str());
    // A null result from either conversion counts as the text not reading back.
    if (!cp866) return false;
    const std::string written(cp866);
    const char* back = converter.To_UTF8(written.c_str());
    return back && text == back;
}

}  // namespace Kordal
