// The check of a text that a page stores: what it refuses, and that what it
// lets through reads back from a file saved and loaded by the INI model.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <list>
#include <map>
#include <string>

#include "CPelmar.h"
#include "ScratchDir.h"
#include "StorableText.h"

using namespace Kordal;

namespace {

struct Case {
    std::string text;
    bool value;  // reads back as a value
    bool key;    // reads back as a key
};

const Case kCases[] = {
    // Boundaries that read back.
    {"", true, true},
    {"?", true, true},
    {"a\tb", true, true},
    {" a ", true, true},
    {"\tВД1 ", true, true},
    {"№ ?", true, true},
    {"x]", true, true},
    {" [x", true, true},
    {"[x", true, true},  // a key whose line reads back (StoredLineFault)
    {"[", true, true},
    {"a;b", true, true},
    {"\x01\x1b\x7f", true, true},
    // A comment, a line break, a NUL.
    {"10.0.0.1:502", false, false},
    {"fe80::1", false, false},
    {":", false, false},
    {"a\rb", false, false},
    {"a\nb", false, false},
    {std::string("a\0b", 3), false, false},
    // Characters that CP866 lacks, bytes that are no UTF-8.
    {"café", false, false},
    {"€5", false, false},
    {"a\xFF", false, false},
    {"\xD0", false, false},
    {"\xC0\xAF", false, false},
    {"\xED\xA0\x80", false, false},
    // Only keys: "=" ends a key.
    {"a=b", true, false},
    {"=", true, false},
};

// The line of a key and a value, and whether it reads back as them.
struct LineCase {
    std::string key;
    std::string value;
    bool readsBack;
};

const LineCase kLines[] = {
    {"[x", "1", true},
    {"[x]", "1", true},
    {"x", "y]", true},
    {" [x", "y]", true},
    {"[x", "y] ", true},  // loading trims no line
    {"[x", "y]\t", true},
    {"[x", "", true},   // no line: the key is dropped
    {"[x]", "", true},  // nor here
    {"[x", "y]", false},
    {"[", "]", false},
    {"[x", " ]", false},
    {"[x", "[y]", false},
    {"[Я", "Я]", false},
    // Texts the key and value checks refuse also come back otherwise.
    {"a=b", "c", false},
    {"k", "a:b", false},
    {"k", "a\rb", false},
};

std::string Shown(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

TEST(StorableText, RefusesWhatWouldNotReadBack)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(c.value, StoredTextFault(c.text, TextUse::Value) == nullptr) << Shown(c.text);
        EXPECT_EQ(c.key, StoredTextFault(c.text, TextUse::Key) == nullptr) << Shown(c.text);
    }
    // A long text is checked whole: one character CP866 lacks at its end.
    EXPECT_EQ(nullptr, StoredTextFault(std::string(100000, 'x') + "Я", TextUse::Value));
    EXPECT_NE(nullptr, StoredTextFault(std::string(100000, 'x') + "é", TextUse::Value));
}

// A line that reads as a section gets the fault of a leading "[".
TEST(StorableText, RefusesALineThatWouldNotReadBack)
{
    for (const LineCase& c : kLines)
        EXPECT_EQ(c.readsBack, StoredLineFault(c.key, c.value) == nullptr) << Shown(c.key) << "=" << Shown(c.value);
    EXPECT_STREQ("starts with \"[\", as a section does", StoredLineFault("[x", "y]"));
}

// The reasons name the kind of fault, never the text.
TEST(StorableText, FaultsAreShortPhrasesWithoutTheText)
{
    for (const Case& c : kCases) {
        for (TextUse use : {TextUse::Value, TextUse::Key}) {
            const char* fault = StoredTextFault(c.text, use);
            if (!fault || c.text.size() < 2) continue;
            EXPECT_EQ(std::string::npos, std::string(fault).find(c.text)) << fault;
            EXPECT_EQ(std::string::npos, std::string(fault).find('\n')) << fault;
        }
    }
    for (const LineCase& c : kLines) {
        const char* fault = StoredLineFault(c.key, c.value);
        if (!fault) continue;
        for (const std::string& text : {c.key, c.value}) {
            if (text.size() < 2) continue;
            EXPECT_EQ(std::string::npos, std::string(fault).find(text)) << fault;
        }
    }
}

// Every text the check lets through, stored as a value and as a key (a
// non-empty one: an empty value drops its key, the pages skip an empty key),
// is what a fresh model loads from the saved file.
TEST(StorableText, WhatPassesReadsBackFromTheFile)
{
    const std::string made = MakeScratchDir("storable");
    ASSERT_FALSE(made.empty());
    const std::string path = made + "/kordal.ini";
    for (const Case& c : kCases) {
        if (c.text.empty()) continue;
        Pelmar::CPelmar saved(path);
        if (c.value) saved.SetValue("[S]", "k", c.text);
        if (c.key) saved.SetValue("[S]", c.text, "v");
        ASSERT_EQ(0, saved.Save()) << Shown(c.text);
        Pelmar::CPelmar loaded(path);
        ASSERT_EQ(0, loaded.Load());
        std::string back;
        if (c.value) {
            EXPECT_EQ(0, loaded.GetValue("[S]", "k", back)) << Shown(c.text);
            EXPECT_EQ(c.text, back) << Shown(c.text);
        }
        if (c.key) {
            EXPECT_EQ(0, loaded.GetValue("[S]", c.text, back)) << Shown(c.text);
            EXPECT_EQ("v", back) << Shown(c.text);
        }
    }
    std::filesystem::remove_all(made);
}

// Every line of the table is saved into a section, with a key line after
// it, and loaded: the key and value read back (the key is gone for an empty
// value) and the section keeps its lines exactly when the check says so.
TEST(StorableText, LinesReadBackAsTheCheckSays)
{
    const std::string made = MakeScratchDir("storable");
    ASSERT_FALSE(made.empty());
    const std::string path = made + "/kordal.ini";
    for (const LineCase& c : kLines) {
        const std::string shown = Shown(c.key) + "=" + Shown(c.value);
        Pelmar::CPelmar saved(path);
        saved.SetValue("[S]", c.key, c.value);
        saved.SetValue("[S]", "~after", "v");
        ASSERT_EQ(0, saved.Save()) << shown;
        Pelmar::CPelmar loaded(path);
        ASSERT_EQ(0, loaded.Load()) << shown;
        std::map<std::string, std::list<std::string>> back;
        loaded.GetSectionData("[S]", back);
        std::map<std::string, std::list<std::string>> stored = {{"~after", {"v"}}};
        if (!c.value.empty()) stored[c.key] = {c.value};
        EXPECT_EQ(c.readsBack, back == stored && loaded.sections.size() == 1) << shown;
    }
    std::filesystem::remove_all(made);
}

// What the check refuses would indeed come back otherwise: cut at the ":",
// "?" for the character, and a key line read as a section, which takes the
// key lines after it.
TEST(StorableText, WhatIsRefusedWouldComeBackOtherwise)
{
    const std::string made = MakeScratchDir("storable");
    ASSERT_FALSE(made.empty());
    const std::string path = made + "/kordal.ini";
    Pelmar::CPelmar saved(path);
    saved.SetValue("[S]", "[x", "y]");
    saved.SetValue("[S]", "addr", "fe80::1");
    saved.SetValue("[S]", "name", "café");
    ASSERT_EQ(0, saved.Save());
    Pelmar::CPelmar loaded(path);
    ASSERT_EQ(0, loaded.Load());
    EXPECT_EQ(0u, loaded.sections.count("[S]"));
    std::string back;
    loaded.GetValue("[x=y]", "addr", back);
    EXPECT_EQ("fe80", back);
    loaded.GetValue("[x=y]", "name", back);
    EXPECT_EQ("caf?", back);
    std::filesystem::remove_all(made);
}

}  // namespace
