#pragma once
// The hostile request values of the attack sweep and how they travel in a
// query string.
#include <string>
#include <vector>

namespace robustness {

// Planted in files outside the configuration directory: read as a
// description, it would show in a response or in kordal.ini.
inline const char kOutsideMarker[] = "EVILMARK";
// What /etc/passwd starts with.
inline const char kPasswdMarker[] = "root:x:0:0";
// A line-feed value carries a key of this name: stored unchanged, it becomes
// a key of its own when kordal.ini is read back.
inline const char kLineMarker[] = "INJECTEDLINE";

// The longest QUERY_STRING that execve accepts: Linux caps one environment
// string ("QUERY_STRING=" ... NUL) at 128 KiB (MAX_ARG_STRLEN), so a GET
// request cannot carry the 1 MB value a POST body can.
const size_t kMaxQueryString = 128 * 1024 - sizeof("QUERY_STRING=");
// The size of the large POST body.
const size_t kLargeBody = 1024 * 1024;

enum class ValueKind {
    Markup,     // sent in every parameter
    Bytes,      // NUL, line feed: every parameter
    Traversal,  // parameters that name files: drivers, sections, whole query strings
    Number,     // parameters read as numbers: ports, counts, key codes, consoles
};

struct AttackValue {
    std::string label;
    std::string value;
    ValueKind kind;
    bool stored;  // also sent against the hostile stored configuration, whose
                  // own markup the requests that name its channels show
};

// Markup, path traversal, huge numbers, NUL and line-feed bytes.
const std::vector<AttackValue>& AttackValues();

// Whether a value is sent in the request parameter param ("" for the whole
// query string): markup and control bytes everywhere, traversal where a
// value names a file, numbers where it is read as one.
bool AppliesTo(const AttackValue& value, const std::string& param);

// The text repeated to make up the large value.
std::string LargeValueUnit();

// Percent-encodes every byte but letters, digits and "-._~".
std::string Encode(const std::string& value);

// A query of name=value pairs in order, each value encoded.
std::string Query(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace robustness
