// The INI model: the file format as read and written, and the operations.
#include "CPelmar.h"
#include "PelmarTestSupport.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelmar_test;
using Pelmar::CPelmar;
using Pelmar::KEYS;
using Pelmar::SECTIONS;

namespace {

// Loads UTF-8 text written to a file in CP866.
void LoadText(CPelmar& model, const ScratchDir& dir, const std::string& utf8, const std::string& name = "in.ini")
{
    // Files are written in CP866, the code page the model reads and writes on disk.
    WriteBytes(dir / name, ToCp866(utf8));
    // The load goes through a separate object bound to the file, and only its sections are copied,
    // so the caller's model needs no path of its own.
    CPelmar loader(dir / name);
    ASSERT_EQ(0, loader.Load());
    model.sections = loader.sections;
}

// Saves a model and gives the file's content in UTF-8.
std::string SavedText(CPelmar& model, const ScratchDir& dir)
{
    // Saving through another object bound to out.ini keeps the caller's model and its path
    // untouched; the bytes are turned back into UTF-8 for comparison.
    CPelmar saver(dir / "out.ini");
    saver.sections = model.sections;
    EXPECT_EQ(0, saver.Save());
    return FromCp866(ReadBytes(dir / "out.ini"));
}

std::list<std::string> Values(std::initializer_list<const char*> v)
{
    return std::list<std::string>(v.begin(), v.end());
}

}  // namespace

TEST(PelmarModel, RoundTripGivesSortedFileWithoutCommentsEmptyValuesOrKeylessSections)
{
    std::string fixture = Fixture("fixtures/roundtrip.ini");
    // The fixture's CRLF line ends must survive in the repository, or this test would not exercise
    // carriage-return handling.
    ASSERT_NE(std::string::npos, fixture.find('\r')) << "the fixture must keep its carriage returns";
    ScratchDir dir;
    WriteBytes(dir / "kordal.ini", ToCp866(fixture));
    CPelmar model(dir / "kordal.ini");
    ASSERT_EQ(0, model.Load());
    ASSERT_EQ(0, model.Save());
    std::string saved = ReadBytes(dir / "kordal.ini");
    EXPECT_TRUE(MatchesGolden("roundtrip.ini", FromCp866(saved)));
    // The bytes on disk, not just their UTF-8 reading, must equal the golden file in CP866.
    EXPECT_EQ(ToCp866(Fixture("golden/roundtrip.ini")), saved);  // CP866 on disk

    // Saving what was loaded from the saved file changes nothing.
    CPelmar again(dir / "kordal.ini");
    // A second load and save of the saved file must give the same bytes: saving is a fixed point.
    ASSERT_EQ(0, again.Load());
    ASSERT_EQ(0, again.Save());
    EXPECT_EQ(saved, ReadBytes(dir / "kordal.ini"));
}

TEST(PelmarModel, LineGrammar)
{
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        std::list<std::string> values;  // empty: the key is absent
    };
    // The cases show the expected grammar. A ":" starts a comment, so the port in "host" is lost.
    // Blanks around "=" stay in the key and the value, and only the first "=" splits. An empty
    // value is kept, while a line with an empty key is dropped. Blanks before a comment are
    // trimmed, and a CR ends the value. Keys before any section line go to section "". Repeated
    // values are kept once in order of first appearance, even across a repeated section.
    const Case cases[] = {
        {"[S]\nhost=10.0.0.1:502\n", "[S]", "host", Values({"10.0.0.1"})},
        {"[S]\nkey = value\n", "[S]", "key ", Values({" value"})},
        {"[S]\nkey=a=b\n", "[S]", "key", Values({"a=b"})},
        {"[S]\nkey=\n", "[S]", "key", Values({""})},
        {"[S]\nkey=a\t :note\n", "[S]", "key", Values({"a"})},
        {"[S]\nkey=a\rb\n", "[S]", "key", Values({"a"})},
        {"[S]\n=value\n", "[S]", "", Values({})},
        {"[S] : note\nkey=1\n", "[S]", "key", Values({"1"})},
        // A colon inside the brackets or a blank after them: no section line.
        {"[A]\n[B:x]\nkey=1\n", "[A]", "key", Values({"1"})},
        {"[A]\n[B] \nkey=1\n", "[A]", "key", Values({"1"})},
        {"key=1\n[A]\n", "", "key", Values({"1"})},
        {"[A]\nkey=1\nkey=2\nkey=1\n[B]\n[A]\nkey=3", "[A]", "key", Values({"1", "2", "3"})},
        {"[Канал]\nКлюч=Значение\n", "[Канал]", "Ключ", Values({"Значение"})},
        {"[S]\r\nkey=1\r\n", "[S]", "key", Values({"1"})},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CPelmar model;
        LoadText(model, dir, c.file);
        std::list<std::string> values;
        int rc = model.GetValue(c.section, c.key, values);
        if (c.values.empty()) {
            EXPECT_EQ(255, rc);
        } else {
            EXPECT_EQ(0, rc);
            EXPECT_EQ(c.values, values);
        }
        // No section loaded from a file is left without keys: in the last case, "[B]" with no keys
        // must not appear.
        for (const auto& s : model.sections) EXPECT_FALSE(s.second.empty()) << s.first;
    }
}

// Byte order puts "[Channel10 serial]" before "[Channel2 serial]" because '1' < '2'; saving also
// writes key "a" before "b".
TEST(PelmarModel, SectionsAndKeysAreInByteOrder)
{
    ScratchDir dir;
    CPelmar model;
    LoadText(model, dir,
             "[Options Channel1]\nquan_USO=1\n[Channel2 serial]\nb=1\na=2\n[General Options]\nx=1\n"
             "[Channel10 serial]\nz=1\n");
    std::vector<std::string> names;
    for (const auto& s : model.sections) names.push_back(s.first);
    EXPECT_EQ((std::vector<std::string>{"[Channel10 serial]", "[Channel2 serial]", "[General Options]",
                                        "[Options Channel1]"}),
              names);
    EXPECT_EQ(
        "[Channel10 serial]\nz=1\n[Channel2 serial]\na=2\nb=1\n[General Options]\nx=1\n"
        "[Options Channel1]\nquan_USO=1\n",
        SavedText(model, dir));
}

TEST(PelmarModel, LoadMergesIntoTheModel)
{
    ScratchDir dir;
    WriteBytes(dir / "a.ini", ToCp866("[A]\nk=1\n[B]\nk=1\n"));
    WriteBytes(dir / "b.ini", ToCp866("[B]\nk=2\nk=1\n[C]\nk=3\n"));
    CPelmar model(dir / "a.ini");
    ASSERT_EQ(0, model.Load());
    // Values already present are not added again, so a repeated load changes nothing.
    ASSERT_EQ(0, model.Load());  // the same file again adds nothing
    CPelmar other(dir / "b.ini");
    other.sections = model.sections;
    ASSERT_EQ(0, other.Load());
    // "[B]" gets the new "k=2" after its old "k=1", and the second "k=1" from b.ini is dropped as
    // a duplicate.
    EXPECT_EQ("[A]\nk=1\n[B]\nk=1\nk=2\n[C]\nk=3\n", SavedText(other, dir));
}

// A file far larger than one read, its sections out of order and repeated,
// a section line and key lines cut by the reads, key lines before the first
// section line: the model is the one that the lines give taken one by one.
TEST(PelmarModel, LargeUnorderedFileLoadsLineByLine)
{
    std::string text = "early=1\nearly=2\n";
    SECTIONS expected;
    // The two key lines before any section line are expected in section "".
    expected[""]["early"] = Values({"1", "2"});
    unsigned seed = 7;
    // A fixed linear congruential generator with seed 7 makes the file the same on every run;
    // shifting by 8 skips the weakest low bits.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 1000; };
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "[Section " + std::to_string(next() % 700) + " Ж]";
        const std::string key = "ВД" + std::to_string(next() % 12);
        const std::string value = "v" + std::to_string(next() % 5) + std::string(next() % 20, 'x');
        text += name + "\n" + key + "=" + value + "\n";
        std::list<std::string>& values = expected[name][key];
        // The expected model applies the same rule as the loader: a value already listed under the
        // key is not added again.
        if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
        // These sections get no keys and so, like every keyless section, should not appear in the
        // loaded model; they are left out of the expected one.
        if (next() % 3 == 0) text += "[No keys " + std::to_string(i) + "]\n";
    }
    std::string current = "[Last]";
    text += current + "\n";
    // Many short lines put line ends at every offset, so some lines are cut where one read of the
    // file ends.
    for (int i = 0; i < 30000; ++i) {  // pieces of many short lines
        if (next() % 4 == 0) {
            current = i % 2 ? "[b]" : "[a]";
            text += current + "\n";
        }
        const std::string key(1, static_cast<char>('j' + next() % 3));
        const std::string value = std::to_string(next() % 50);
        text += key + "=" + value + "\n";
        std::list<std::string>& values = expected[current][key];
        if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
    }
    // Over 500000 bytes, so the load takes many reads.
    ASSERT_GT(text.size(), 500000u);
    ScratchDir dir;
    CPelmar model;
    LoadText(model, dir, text);
    // EXPECT_TRUE instead of EXPECT_EQ keeps a failure from printing both large maps.
    EXPECT_TRUE(model.sections == expected);
    EXPECT_EQ(expected.size(), model.sections.size());
}

TEST(PelmarModel, LoadOfWhatCannotBeReadEnds)
{
    ScratchDir dir;
    CPelmar model(dir / "missing.ini");
    model.sections["[Kept]"]["k"].push_back("v");
    // A file that cannot be opened gives -1, and the sections already in the model stay.
    EXPECT_EQ(-1, model.Load());
    EXPECT_EQ(1u, model.sections.size());

    // A directory opens but yields no line: reading ends at once.
    CPelmar directory(dir.Path());
    // A directory gives 0 and an empty model, not an error.
    EXPECT_EQ(0, directory.Load());
    EXPECT_TRUE(directory.sections.empty());

    CPelmar unnamed;
    // An object made without a path fails both to load and to save.
    EXPECT_EQ(-1, unnamed.Load());
    EXPECT_EQ(-1, unnamed.Save());

    // A FIFO in the file's place cannot be read as a file and must not block.
    const std::string fifo = dir.Path() + "/kordal.ini";
    // The FIFO has no writer; the load must return -1 at once instead of waiting for one.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    CPelmar pipe(fifo);
    EXPECT_EQ(-1, pipe.Load());
    EXPECT_TRUE(pipe.sections.empty());
}

TEST(PelmarModel, LongLinesAndValuesComeBackWhole)
{
    std::string cyrillic;
    // Built in UTF-8 and stored as one byte per letter in CP866, so the value tests long non-ASCII
    // text both ways.
    for (int i = 0; i < 5000; ++i) cyrillic += "Ж";  // 10000 bytes in UTF-8
    const std::string ascii(200000, 'x');
    const std::string name = "[" + std::string(6000, 'S') + "]";
    ScratchDir dir;
    CPelmar model;
    // A 6000-byte section name, a 200000-byte value and a 10000-byte Cyrillic key: no length limit
    // is expected anywhere.
    LoadText(model, dir, name + "\nlong=" + cyrillic + "\nwide=" + ascii + "\n" + cyrillic + "=1");
    std::string value;
    EXPECT_EQ(0, model.GetValue(name, "long", value));
    // Only the size is printed on failure, to keep the output short.
    EXPECT_TRUE(value == cyrillic) << value.size() << " bytes";
    EXPECT_EQ(0, model.GetValue(name, "wide", value));
    EXPECT_TRUE(value == ascii) << value.size() << " bytes";
    EXPECT_EQ(0, model.GetValue(name, cyrillic, value));
    EXPECT_EQ("1", value);
    std::string saved = SavedText(model, dir);
    EXPECT_TRUE(saved == name + "\nlong=" + cyrillic + "\nwide=" + ascii + "\n" + cyrillic + "=1\n")
        << saved.size() << " bytes";
}

TEST(PelmarModel, CharactersOutsideCp866BecomeQuestionMarks)
{
    ScratchDir dir;
    CPelmar model;
    // "€" has no CP866 code, so each occurrence is saved as "?".
    model.SetValue("[Цена €]", "ключ€", "10 € за шт.");
    model.SetValue("[S]", "bad", std::string("a\xff\xd0") + "b");  // not UTF-8
    // "[S]" is saved before "[Цена ?]" because sections sort by their UTF-8 bytes, and 'S' is
    // below any Cyrillic lead byte.
    EXPECT_EQ("[S]\nbad=a??b\n[Цена ?]\nключ?=10 ? за шт.\n", SavedText(model, dir));
}

// Characters iconv drops without an error (the language tags) are no
// exception: "?" like every other character CP866 lacks.
TEST(PelmarModel, CharactersIconvDropsBecomeQuestionMarksToo)
{
    ScratchDir dir;
    CPelmar model;
    // Each tag character, four bytes in UTF-8, must come out as one "?" and not vanish.
    model.SetValue("[S]", "tag",
                   "a\xf3\xa0\x80\xa5"
                   "b\xf3\xa0\x81\xbf");  // U+E0025, U+E007F
    EXPECT_EQ("[S]\ntag=a?b?\n", SavedText(model, dir));
}

// A NUL byte is a byte like any other inside a line: section names, keys and
// values keep it through a load and a save.
// A line read is a text that ends at its first NUL byte, and so is every
// name, key and value written.
TEST(PelmarModel, NulEndsLinesAndTexts)
{
    // The array holds embedded NULs; its last byte is the literal's terminator. After "k=ab\0cd"
    // is cut to "ab", the line "k=ab" adds nothing; "m=\0z" leaves an empty value, which saving
    // does not write, and "n\0o=p" has no "=" before its NUL.
    const char raw[] = "[S]\nk=ab\0cd\nk=ab\nm=\0z\nn\0o=p\n[U\0]\nq=r\n";
    ScratchDir dir;
    // sizeof minus one drops only the terminator, so the embedded NULs reach the file.
    WriteBytes(dir / "kordal.ini", std::string(raw, sizeof raw - 1));
    CPelmar model(dir / "kordal.ini");
    ASSERT_EQ(0, model.Load());
    std::list<std::string> values;
    EXPECT_EQ(0, model.GetValue("[S]", "k", values));
    EXPECT_EQ((std::list<std::string>{"ab"}), values);
    // "[U\0]" reads as "[U", which is no section line, so "q=r" stays in "[S]".
    EXPECT_EQ(0, model.GetValue("[S]", "q", values));  // "[U" is no section line
    EXPECT_EQ((std::list<std::string>{"r"}), values);
    ASSERT_EQ(0, model.Save());
    EXPECT_EQ("[S]\nk=ab\nq=r\n", ReadBytes(dir / "kordal.ini"));

    CPelmar made(dir / "made.ini");
    // The value is built with an explicit length so the NUL is really in it; saving writes only
    // "cd".
    made.SetValue("[U]", "k", std::string("cd\0ef", 5));
    ASSERT_EQ(0, made.Save());
    EXPECT_EQ("[U]\nk=cd\n", ReadBytes(dir / "made.ini"));
}

TEST(PelmarModel, SaveKeepsEveryTextOnItsLine)
{
    ScratchDir dir;
    CPelmar model;
    model.SetValue("[S]", "k", "a\n[General Options]\r\nwork_mode=1");
    // Each LF and CR becomes a blank, so a value cannot start a new section or key line; "\r\n"
    // gives two blanks.
    EXPECT_EQ("[S]\nk=a [General Options]  work_mode=1\n", SavedText(model, dir));
}

// A line feed, carriage return or NUL at every place of a text, in plain
// ASCII and among Cyrillic letters and characters CP866 lacks.
TEST(PelmarModel, SaveCutsAndBlanksAtEveryPlace)
{
    ScratchDir dir;
    const std::string bases[] = {"abcdefghijklmnopqrstuvwxyz0123", "ЖабвЁ0123456789abcdefg€xyz"};
    for (const std::string& base : bases) {
        for (const char special : {'\n', '\r', '\0'}) {
            for (size_t at = 0; at <= base.size(); ++at) {
                // Skips UTF-8 continuation bytes so that the inserted byte never splits a
                // character.
                if (at < base.size() && (base[at] & 0xC0) == 0x80) continue;  // inside a character
                std::string text = base;
                text.insert(at, 1, special);
                CPelmar model;
                model.SetValue("[S]", "k", text);
                // A NUL cuts the text at that point; an LF or CR becomes one blank between the two
                // halves.
                std::string expected =
                    special == '\0' ? base.substr(0, at) : base.substr(0, at) + " " + base.substr(at);
                // Whatever CP866 lacks comes back as "?".
                for (size_t p; (p = expected.find("€")) != std::string::npos;) expected.replace(p, 3, "?");
                EXPECT_EQ("[S]\nk=" + expected + "\n", SavedText(model, dir))
                    << "special " << int(special) << " at " << at;
            }
        }
    }
}

TEST(PelmarModel, SaveWritesEmptyNameFirstAndBareSectionsWithoutValues)
{
    ScratchDir dir;
    CPelmar model(dir / "kordal.ini");
    // operator[] creates a section with no keys at all.
    model.sections["[Bare]"];
    model.SetValue("[Empty values]", "k", "");
    model.SetValue("", "top", "1");
    ASSERT_EQ(0, model.Save());
    // Section "" comes first as an empty header line. "[Bare]" is written as a header alone, and
    // "[Empty values]" too, because a key whose only value is empty gets no line.
    EXPECT_EQ("\ntop=1\n[Bare]\n[Empty values]\n", ReadBytes(dir / "kordal.ini"));
    CPelmar reloaded(dir / "kordal.ini");
    ASSERT_EQ(0, reloaded.Load());
    // Reloading drops the two sections that have no key lines, so only "" with "top" remains.
    EXPECT_EQ(1u, reloaded.sections.size());
    EXPECT_EQ(1u, reloaded.sections.count(""));
}

TEST(PelmarModel, SaveKeepsModeAndLinks)
{
    ScratchDir dir;
    CPelmar model(dir / "kordal.ini");
    model.SetValue("[S]", "k", "1");
    ASSERT_EQ(0, model.Save());
    struct stat st;
    ASSERT_EQ(0, stat((dir / "kordal.ini").c_str(), &st));
    // The test expects a newly created file to get mode 0644.
    EXPECT_EQ(0644u, st.st_mode & 07777);

    chmod((dir / "kordal.ini").c_str(), 0600);
    // Saving over an existing file keeps its 0600 mode.
    ASSERT_EQ(0, model.Save());
    ASSERT_EQ(0, stat((dir / "kordal.ini").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);

    ASSERT_EQ(0, symlink("kordal.ini", (dir / "link.ini").c_str()));
    CPelmar viaLink(dir / "link.ini");
    viaLink.SetValue("[S]", "k", "2");
    ASSERT_EQ(0, viaLink.Save());
    // Saving through a symlink leaves the link a link and writes its target.
    ASSERT_EQ(0, lstat((dir / "link.ini").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("[S]\nk=2\n", ReadBytes(dir / "kordal.ini"));
    // Exactly two names: saving leaves no temporary file behind.
    EXPECT_EQ((std::vector<std::string>{"kordal.ini", "link.ini"}), ListDir(dir.Path()));
}

TEST(PelmarModel, GetValue)
{
    CPelmar model;
    model.sections["[S]"]["two"] = Values({"a", "b"});
    model.sections["[S]"]["none"];
    struct Case {
        const char* section;
        const char* key;
        int rc;
        const char* first;
    };
    // For the string output, a key that has no values gives 255 like a missing one, and the output
    // is cleared to "".
    const Case cases[] = {
        {"[S]", "two", 0, "a"}, {"[S]", "none", 255, ""}, {"[S]", "missing", 255, ""}, {"[T]", "two", 255, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + c.key);
        std::string value = "old";
        EXPECT_EQ(c.rc, model.GetValue(c.section, c.key, value));
        EXPECT_EQ(c.first, value);
        std::list<std::string> values = Values({"old"});
        // The list form returns 0 for any present key, even "none" with no values, and leaves
        // "old" in place when the key or section is missing.
        bool present = std::string(c.section) == "[S]" && std::string(c.key) != "missing";
        EXPECT_EQ(present ? 0 : 255, model.GetValue(c.section, c.key, values));
        EXPECT_EQ(present ? model.sections["[S]"][c.key] : Values({"old"}), values);
    }
    EXPECT_EQ(1u, model.sections.size()) << "lookups create nothing";
}

TEST(PelmarModel, SetAndRemoveValue)
{
    CPelmar model;
    model.sections["[S]"]["k"] = Values({"a", "b"});
    model.sections["[S]"]["other"] = Values({"x"});
    EXPECT_EQ(0, model.SetValue("[S]", "k", "c"));
    EXPECT_EQ(Values({"c"}), model.sections["[S]"]["k"]);
    EXPECT_EQ(0, model.SetValue("[New]", "k", ""));
    EXPECT_EQ(Values({""}), model.sections["[New]"]["k"]);

    // Removing a missing key or section still returns 0 and creates nothing.
    EXPECT_EQ(0, model.RemoveValue("[S]", "missing"));
    EXPECT_EQ(2u, model.sections["[S]"].size());
    EXPECT_EQ(0, model.RemoveValue("[Missing]", "k"));
    EXPECT_EQ(0u, model.sections.count("[Missing]"));
    EXPECT_EQ(0, model.RemoveValue("[S]", "k"));
    EXPECT_EQ(0, model.RemoveValue("[S]", "other"));
    EXPECT_EQ(0u, model.sections.count("[S]")) << "the last key takes its section along";
}

TEST(PelmarModel, SectionData)
{
    CPelmar model;
    model.sections["[S]"]["k"] = Values({"a", "b"});
    model.sections["[S]"]["none"];

    KEYS all;
    all["stale"] = Values({"x"});
    // The whole key map is replaced, so "stale" is gone.
    EXPECT_EQ(0, model.GetSectionData("[S]", all));
    EXPECT_EQ(model.sections["[S]"], all);
    // A missing section gives 255 and leaves the output as it was.
    EXPECT_EQ(255, model.GetSectionData("[T]", all));
    EXPECT_EQ(model.sections["[S]"], all);

    std::map<std::string, std::string> first{{"stale", "x"}};
    // This overload takes only each key's first value, and "" for a key with none.
    EXPECT_EQ(0, model.GetSectionData("[S]", first));
    EXPECT_EQ((std::map<std::string, std::string>{{"k", "a"}, {"none", ""}}), first);
    EXPECT_EQ(255, model.GetSectionData("[T]", first));
    EXPECT_EQ(2u, first.size());
    EXPECT_EQ(1u, model.sections.size()) << "lookups create nothing";

    KEYS replacement;
    replacement["n"] = Values({"1"});
    // The section's keys are replaced outright, and a missing section is created.
    EXPECT_EQ(0, model.SetSectionData("[S]", replacement));
    EXPECT_EQ(replacement, model.sections["[S]"]);
    EXPECT_EQ(0, model.SetSectionData("[T]", replacement));
    EXPECT_EQ(replacement, model.sections["[T]"]);
}
