#pragma once
// KORDAL_SANITIZER_BUILD is defined in builds with AddressSanitizer, whose
// allocator and leak check the process-wide memory tricks must leave alone.
#if defined(__SANITIZE_ADDRESS__)
#define KORDAL_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORDAL_SANITIZER_BUILD 1
#endif
#endif
