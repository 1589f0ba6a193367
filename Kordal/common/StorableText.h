#pragma once
// Whether a text stored into an INI file reads back from it exactly as it
// was stored. Loading cuts a line at its first ":" (a comment) and at a
// carriage return, a line feed ends a line, a NUL ends a text, and saving
// writes "?" for a character that CP866 lacks; a key also ends at its first
// "=", and a key line that starts with "[" may read as a section.
#include <string>

namespace Kordal {

enum class TextUse { Value, Key };

// Why text would not read back when stored as a value or a key: a short
// phrase for a reason ("holds a line break"), never the text itself; null
// when it reads back. An empty text reads back (an empty value drops its key;
// an empty key is the caller's to skip).
const char* StoredTextFault(const std::string& text, TextUse use);

// True when text is UTF-8 whose every character CP866 has: converted to
// CP866 and back it is the same text.
bool RoundTripsCp866(const std::string& text);

}  // namespace Kordal
