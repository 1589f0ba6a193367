/*
 * Finds markup in a CGI response that an echoed value could have added. ScanHtml walks the page
 * once: it skips comments and declarations, reads each start or end tag with its attributes into a
 * Tag, and jumps over the contents of script, style, textarea and title up to their end tag,
 * keeping each script body. InjectedMarkup drops the header block, scans the body, and reports
 * listed elements and event attributes that are not the pages' own, stray </textarea> tags, and
 * handler or script code that calls alert or leaves a string open. DecodeReferences and
 * CodeOutsideStrings prepare that code check.
 */
#include "HtmlScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace robustness {

namespace {

// Only the five HTML blank characters count here, so a vertical tab does not, unlike with
// std::isspace.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAlpha(char c)
{
    // The cast keeps bytes from 0x80 up from reaching isalpha as negative values, which is
    // undefined behaviour.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The position of the end tag </name (any case; name in lower case) at or
// after from, or npos. Looks only at each "</", so that a large page with
// many such elements is scanned in one pass.
size_t FindEndTag(const std::string& html, size_t from, const std::string& name)
{
    // Stepping past each "</" keeps the next search from finding the same one again.
    for (size_t at = html.find("</", from); at != std::string::npos; at = html.find("</", at + 2)) {
        // When fewer bytes than the name remain after this "</", no later "</" can hold the name
        // either, and reading on would pass the end.
        if (html.size() - at - 2 < name.size()) return std::string::npos;
        size_t k = 0;
        while (k < name.size() && std::tolower(static_cast<unsigned char>(html[at + 2 + k])) == name[k]) ++k;
        if (k == name.size()) return at;
    }
    return std::string::npos;
}

// Reads the tag that starts at html[pos] == '<'; returns the position behind it.
size_t ReadTag(const std::string& html, size_t pos, Tag& tag)
{
    tag.offset = pos;
    size_t i = pos + 1;
    // ScanHtml calls this only when a byte follows the "<", so html[i] is in range here.
    if (html[i] == '/') {
        tag.end = true;
        ++i;
    }
    size_t start = i;
    while (i < html.size() && !IsSpace(html[i]) && html[i] != '/' && html[i] != '>') ++i;
    tag.name = Lower(html.substr(start, i - start));
    for (;;) {
        while (i < html.size() && (IsSpace(html[i]) || html[i] == '/')) ++i;
        if (i >= html.size()) return i;
        if (html[i] == '>') return i + 1;
        start = i;
        // Starting the name one byte on means "<a =x>" gives an attribute named "=x", not one with
        // an empty name.
        ++i;  // a first "=" belongs to the name
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=') ++i;
        std::string name = Lower(html.substr(start, i - start));
        // j looks past blanks for "=", so "a = b" still pairs name and value; without an "=", i
        // stays put and the attribute gets an empty value.
        size_t j = i;
        while (j < html.size() && IsSpace(html[j])) ++j;
        std::string value;
        if (j < html.size() && html[j] == '=') {
            ++j;
            while (j < html.size() && IsSpace(html[j])) ++j;
            if (j < html.size() && (html[j] == '"' || html[j] == '\'')) {
                const char quote = html[j];
                size_t close = html.find(quote, j + 1);
                // An unclosed quote runs the value to the end of the page. i then lies past the
                // end, which ends this loop and the loop in ScanHtml.
                if (close == std::string::npos) close = html.size();
                value = html.substr(j + 1, close - j - 1);
                i = close + 1;
            } else {
                // An unquoted value ends only at a blank or ">", so a value such as "./x.gif"
                // keeps its slashes.
                size_t k = j;
                while (k < html.size() && !IsSpace(html[k]) && html[k] != '>') ++k;
                value = html.substr(j, k - j);
                i = k;
            }
        }
        // Every attribute is kept in order, including repeated and empty ones, so each copy is
        // checked.
        tag.attributes.emplace_back(name, value);
    }
}

// The code of a script holds "alert" (injected code) or a string that never ends.
void CheckScript(const std::string& js, const std::string& where, std::vector<std::string>& found)
{
    bool unterminated = false;
    // Strings are blanked out first, so "alert" inside a string literal does not count. When the
    // code is unterminated, the code up to the open quote is still searched, and an alert takes
    // precedence in the report.
    const std::string code = CodeOutsideStrings(js, unterminated);
    if (code.find("alert") != std::string::npos)
        found.push_back("script code runs alert in " + where + ": " + js.substr(0, 300));
    else if (unterminated)
        found.push_back("a quote breaks out of a script string in " + where + ": " + js.substr(0, 300));
}

// An image file of the module's own: "./<name>.png", "./<name>.gif" or
// "../<name>.gif", the name of letters only.
bool OwnImageFile(const std::string& v)
{
    // The prefix length is 2 for "./" and 3 for "../"; any other start, such as "/" or a bare
    // name, gives 0.
    const size_t dir = v.compare(0, 2, "./") == 0 ? 2 : v.compare(0, 3, "../") == 0 ? 3 : 0;
    // A name needs at least one letter before the four-byte extension.
    if (dir == 0 || v.size() < dir + 5) return false;
    const std::string ext = v.substr(v.size() - 4);
    if (ext != ".png" && ext != ".gif") return false;
    // Because only letters are allowed, "./a/b.png" is not taken as the module's own.
    return std::all_of(v.begin() + dir, v.end() - 4, [](char c) { return IsAlpha(c); });
}

// The pages' own fixed markup that would otherwise count as injected: their
// state, legend and wait images (an image file of the module's own with at
// most an alt text), the general options page's body handler and the grey
// group fields' focus handler.
bool OwnImage(const Tag& tag)
{
    if (tag.name != "img") return false;
    bool src = false;
    for (const auto& attribute : tag.attributes) {
        // An attribute other than src and alt (onerror, for example) makes the image foreign, and
        // so does an img without a src.
        if (attribute.first == "src" && OwnImageFile(attribute.second))
            src = true;
        else if (attribute.first != "alt")
            return false;
    }
    return src;
}

bool OwnHandler(const Tag& tag, const std::pair<std::string, std::string>& attribute)
{
    // Only these exact values are taken as the pages' own; any other value goes through both
    // checks.
    if (tag.name == "body" && attribute.first == "onload") return attribute.second == "OnPageLoad()";
    if (tag.name == "input" && attribute.first == "onfocus") return attribute.second == "onFocus(event)";
    return false;
}

}  // namespace

Markup ScanHtml(const std::string& html)
{
    Markup markup;
    size_t i = 0;
    while (i < html.size()) {
        size_t lt = html.find('<', i);
        // A "<" that is the last byte cannot start a tag.
        if (lt == std::string::npos || lt + 1 >= html.size()) break;
        const char next = html[lt + 1];
        if (next == '!') {
            // "<!--" ends at "-->" and any other "<!" at the next ">". The byte at close tells
            // which case it was, so the scan resumes 3 or 1 bytes further on.
            size_t close = html.compare(lt, 4, "<!--") == 0 ? html.find("-->", lt + 4) : html.find('>', lt);
            i = close == std::string::npos ? html.size() : close + (html[close] == '-' ? 3 : 1);
            continue;
        }
        // Only a "<" followed by a letter, or "</" followed by a letter, opens a tag; text such as
        // "a < b" is passed one byte at a time.
        if (!(IsAlpha(next) || (next == '/' && lt + 2 < html.size() && IsAlpha(html[lt + 2])))) {
            i = lt + 1;
            continue;
        }
        Tag tag;
        i = ReadTag(html, lt, tag);
        markup.tags.push_back(tag);
        if (tag.end) continue;
        // Raw text (script, style) and inert text (textarea, title) run to their end tag.
        if (tag.name == "script" || tag.name == "style" || tag.name == "textarea" || tag.name == "title") {
            // Contents are not scanned for tags, so markup shown inside a textarea is not
            // reported. A missing end tag takes the rest of the page.
            size_t close = FindEndTag(html, i, tag.name);
            if (close == std::string::npos) close = html.size();
            if (tag.name == "script") markup.scripts.push_back(html.substr(i, close - i));
            i = close;
        }
    }
    return markup;
}

std::string DecodeReferences(const std::string& text)
{
    // Only these six names are decoded; any other named reference stays as written.
    static const std::pair<const char*, char> named[] = {{"quot", '"'}, {"apos", '\''}, {"amp", '&'},
                                                         {"lt", '<'},   {"gt", '>'},    {"grave", '`'}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        size_t semi = text.find(';', i);
        // A ";" more than ten bytes on is taken as not closing a reference, so the "&" is copied
        // as text.
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        const std::string ref = text.substr(i + 1, semi - i - 1);
        bool decoded = false;
        if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            char* end = nullptr;
            const std::string digits = ref.substr(hex ? 2 : 1);
            long code = std::strtol(digits.c_str(), &end, hex ? 16 : 10);
            // Only codes 1 to 127 are decoded: "&#x3c;" gives "<", while "&#x;" or "&#65a;" stays
            // as written.
            if (!digits.empty() && *end == '\0' && code > 0 && code < 128) {
                out += static_cast<char>(code);
                decoded = true;
            }
        } else {
            for (const auto& n : named) {
                if (ref == n.first) {
                    out += n.second;
                    decoded = true;
                    break;
                }
            }
        }
        // Setting i to the ";" lets the loop's ++i step past the reference.
        if (decoded)
            i = semi;
        else
            out += text[i];
    }
    return out;
}

std::string CodeOutsideStrings(const std::string& js, bool& unterminated)
{
    unterminated = false;
    std::string code;
    size_t i = 0;
    while (i < js.size()) {
        const char c = js[i];
        if (c == '\'' || c == '"' || c == '`') {
            size_t j = i + 1;
            while (j < js.size() && js[j] != c) {
                // A backslash skips the next byte, so an escaped quote does not close the string.
                if (js[j] == '\\')
                    ++j;
                else if (c != '`' && js[j] == '\n')
                    break;
                ++j;
            }
            // An open string stops the scan: the code before it is returned and the flag is set.
            if (j >= js.size() || js[j] != c) {
                unterminated = true;
                return code;
            }
            // The blank keeps the code on each side apart, so al"x"ert becomes "al ert", not
            // "alert".
            code += ' ';
            i = j + 1;
        } else if (js.compare(i, 2, "//") == 0) {
            size_t nl = js.find('\n', i);
            i = nl == std::string::npos ? js.size() : nl;
        } else if (js.compare(i, 2, "/*") == 0) {
            size_t close = js.find("*/", i + 2);
            i = close == std::string::npos ? js.size() : close + 2;
        } else {
            code += c;
            ++i;
        }
    }
    return code;
}

std::vector<std::string> InjectedMarkup(const std::string& response)
{
    std::vector<std::string> found;
    // The headers end at the first blank line; a response without one is scanned whole.
    const size_t body = response.find("\n\n");
    const std::string html = body == std::string::npos ? response : response.substr(body + 2);
    const Markup markup = ScanHtml(html);

    // These elements and handlers are reported wherever they appear; any other "on" attribute is
    // reported only when its code fails CheckScript.
    static const std::set<std::string> elements = {"img", "svg", "iframe", "object"};
    static const std::set<std::string> attributes = {"onerror", "onmouseover", "onfocus", "onload"};
    int textareaBalance = 0;
    for (const Tag& tag : markup.tags) {
        auto at = [&] { return " at offset " + std::to_string(tag.offset) + ": " + html.substr(tag.offset, 120); };
        // textareaBalance counts open textareas; an end tag with none open means a value closed
        // the page's textarea early.
        if (tag.name == "textarea") textareaBalance += tag.end ? -1 : 1;
        if (textareaBalance < 0) {
            found.push_back("a </textarea> without its <textarea>" + at());
            // The reset means each stray end tag is reported once.
            textareaBalance = 0;
        }
        if (!tag.end && elements.count(tag.name) && !OwnImage(tag))
            found.push_back("element <" + tag.name + ">" + at());
        for (const auto& attribute : tag.attributes) {
            if (OwnHandler(tag, attribute)) continue;
            if (attributes.count(attribute.first))
                found.push_back("attribute " + attribute.first + " of <" + tag.name + ">" + at());
            // Handler values are decoded first, because a browser decodes them before running
            // them, so "&#97;lert" counts as alert.
            if (attribute.first.compare(0, 2, "on") == 0)
                CheckScript(DecodeReferences(attribute.second), attribute.first + " of <" + tag.name + ">" + at(),
                            found);
        }
    }
    // Script element text is raw text, so it is checked without decoding references.
    for (const std::string& script : markup.scripts) CheckScript(script, "a script element", found);
    return found;
}

}  // namespace robustness
