#pragma once
// Key codes of the console page: a code up to 0xFF is that byte; a larger
// code names a special key by its high byte (the low byte is ignored).
#include <cstddef>

// Longest byte sequence one key pushes.
const std::size_t kMaxKeyBytes = 5;

// Fills bytes with what the console receives for the key and returns their
// count; 0 for a code that pushes nothing.
std::size_t KeyBytes(unsigned short code, char bytes[kMaxKeyBytes]);
