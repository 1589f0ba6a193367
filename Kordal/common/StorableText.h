#pragma once
// Whether a text stored into an INI file reads back from it exactly as it
// was stored. Loading cuts a line at its first ":" (a comment) and at a
// carriage return, a line feed ends a line, a NUL ends a text, and saving
// writes "?" for a character that CP866 lacks; a key also ends at its first
// "=", and a key line that starts with "[" and ends with "]" reads as a
// section head.
#include <string>

namespace Kordal {

enum class TextUse { Value, Key };

// Why text would not read back when stored as a value or a key: a short
// phrase for a reason ("holds a line break"), never the text itself; null
// when it reads back. An empty text reads back (an empty value drops its key;
// an empty key is the caller's to skip).
const char* StoredTextFault(const std::string& text, TextUse use);

// Why the line that saving writes for key and value would not read back as
// them, as loading reads a line (Pelmar::ReadIniLine): "starts with \"[\", as
// a section does" for a line read as a section head, whose key starts with
// "[" and value ends with "]". Texts that StoredTextFault lets through as a
// key and as a value fail only so. Null when the line reads back; an empty
// value does too (it drops its key).
const char* StoredLineFault(const std::string& key, const std::string& value);

// True when text is UTF-8 whose every character CP866 has: converted to
// CP866 and back it is the same text.
bool RoundTripsCp866(const std::string& text);

}  // namespace Kordal
