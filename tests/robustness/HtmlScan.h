#pragma once
// Finds live markup in a page response that an injected value could have
// made: the response is read the way a browser tokenizes it (tags, quoted and
// unquoted attribute values, raw text of script and style elements, inert
// text of textarea and title), so escaped text and the pages' own fixed
// literals are never mistaken for markup.
#include <string>
#include <utility>
#include <vector>

namespace robustness {

struct Tag {
    std::string name;                                             // lower case
    bool end = false;                                             // </name>
    std::vector<std::pair<std::string, std::string>> attributes;  // lower-case name, raw value
    size_t offset = 0;
};

struct Markup {
    std::vector<Tag> tags;
    std::vector<std::string> scripts;  // the text of each script element
};

// The tags and scripts of an HTML text (without the HTTP header).
Markup ScanHtml(const std::string& html);

// The text with character references (&quot; &#39; &#x27; ...) decoded, as
// the browser decodes an attribute value before it runs it as script.
std::string DecodeReferences(const std::string& text);

// Script code with its string literals and comments blanked out; unterminated
// is set when a string literal runs to the end of the code.
std::string CodeOutsideStrings(const std::string& js, bool& unterminated);

// Descriptions of injected live markup in a response (HTTP header included):
// - an img, svg, iframe or object element, or more </textarea> than <textarea>;
// - an attribute onerror, onmouseover, onfocus or onload;
// - "alert" as code (outside string literals) in a script element or an
//   event handler attribute (on...), or a handler whose string literal does
//   not end: a quote broke out of it.
// Empty when there is none.
std::vector<std::string> InjectedMarkup(const std::string& response);

}  // namespace robustness
