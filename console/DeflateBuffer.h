#pragma once
// Compresses a memory block into one zlib stream (RFC 1950).
// Returns 0 with *output (malloc'ed, owned by the caller, free() it) and
// *outputLength, or a zlib error code (Z_MEM_ERROR when memory runs out);
// on error *output is null and *outputLength 0.
int DeflateBuffer(const unsigned char* input, unsigned long inputLength, int level, unsigned char** output,
                  unsigned long* outputLength);
