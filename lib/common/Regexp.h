#pragma once
// Regular expressions for the pages and the libraries: a small backtracking
// engine interface over PCRE2 (8-bit, no UTF, newline LF).
//
//   CRegexpT<char> re("\\[Channel(\\d{1,5}) (tcp|udp|serial)\\]");
//   MatchResultT m = re.MatchExact(name);      // the whole text must match
//   MatchResultT s = re.Match(text, start);    // leftmost match from start
//   if (m.IsMatched()) n = m.Group(name, 1);
//
// Patterns never use "$" for the end of the text (MatchExact anchors both
// ends) and write white space as [ \t\r\n]. A match that hits the engine's
// limits counts as no match.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>
#include <vector>

enum REGEX_FLAGS { NO_FLAG = 0, IGNORECASE = 1 };

class MatchResultT {
public:
    MatchResultT() = default;

    bool IsMatched() const { return matched_; }
    int GetStart() const { return GetGroupStart(0); }
    int GetEnd() const { return GetGroupEnd(0); }
    // Start and end offsets of group n; -1 when the group took no part.
    int GetGroupStart(int n) const { return Valid(n) ? spans_[2 * n] : -1; }
    int GetGroupEnd(int n) const { return Valid(n) ? spans_[2 * n + 1] : -1; }
    // The text of group n in the matched text; "" when the group took no part.
    std::string Group(const std::string& text, int n) const
    {
        if (!Valid(n)) return std::string();
        return text.substr(spans_[2 * n], spans_[2 * n + 1] - spans_[2 * n]);
    }

private:
    template <class>
    friend class CRegexpT;
    bool Valid(int n) const
    {
        return matched_ && n >= 0 && 2 * n + 1 < static_cast<int>(spans_.size()) && spans_[2 * n] >= 0;
    }
    bool matched_ = false;
    std::vector<int> spans_;
};

template <class CharT>
class CRegexpT {
public:
    explicit CRegexpT(const CharT* pattern, int flags = NO_FLAG)
    {
        pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
        pcre2_set_newline(cc, PCRE2_NEWLINE_LF);
        int err = 0;
        PCRE2_SIZE off = 0;
        uint32_t options = PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
        if (flags & IGNORECASE) options |= PCRE2_CASELESS;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, options, &err, &off, cc);
        pcre2_compile_context_free(cc);
        mctx_ = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(mctx_, 1000000);
        pcre2_set_depth_limit(mctx_, 10000);
        pcre2_set_heap_limit(mctx_, 20000);  // kibibytes
        if (code_) data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    }
    ~CRegexpT()
    {
        pcre2_match_data_free(data_);
        pcre2_code_free(code_);
        pcre2_match_context_free(mctx_);
    }
    CRegexpT(const CRegexpT&) = delete;
    CRegexpT& operator=(const CRegexpT&) = delete;

    // The whole text must match.
    MatchResultT MatchExact(const std::string& text) const { return Run(text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED); }
    // Leftmost match at or after start.
    MatchResultT Match(const std::string& text, int start = 0) const { return Run(text, start, 0); }

private:
    MatchResultT Run(const std::string& text, int start, uint32_t options) const
    {
        MatchResultT r;
        if (!code_ || !data_ || start < 0 || static_cast<size_t>(start) > text.size()) return r;
        pcre2_match_data* md = data_;
        int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                             static_cast<PCRE2_SIZE>(start), options, md, mctx_);
        if (rc > 0) {
            uint32_t pairs = pcre2_get_ovector_count(md);
            PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
            r.matched_ = true;
            r.spans_.resize(2 * pairs, -1);
            for (uint32_t i = 0; i < pairs; ++i) {
                if (ov[2 * i] == PCRE2_UNSET) continue;
                r.spans_[2 * i] = static_cast<int>(ov[2 * i]);
                r.spans_[2 * i + 1] = static_cast<int>(ov[2 * i + 1]);
            }
        }
        return r;
    }

    pcre2_code* code_ = nullptr;
    pcre2_match_context* mctx_ = nullptr;
    pcre2_match_data* data_ = nullptr;  // reused by every match (one thread per process)
};
