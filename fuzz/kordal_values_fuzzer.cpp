// Values of kordal.ini tag entries: the argument list of a signature and the
// activators. The input is one value as a page finds it in the model.
#include <string>
#include <vector>

#include "CPelmar.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Pelmar::CPelmar model;

    std::vector<std::string> values;
    const int found = model.GetArgumentValuesKorDalIni(text, values);
    // The bracket runs from the first "(" to the first ")" after it. With no "(", close stays
    // npos, so the no-bracket branch is taken.
    const size_t open = text.find('(');
    const size_t close = open == std::string::npos ? open : text.find(')', open + 1);
    if (close == std::string::npos) {
        FUZZ_CHECK(found == -1 && values.empty(), "arguments without a closed bracket");
    } else {
        FUZZ_CHECK(found == 0 && !values.empty(), "no arguments from a closed bracket");
        std::string joined;
        // Pieces are capped at 255 bytes. When the last piece reaches 255, the text may have been
        // cut, so only a prefix of the bracket's text is required.
        bool cut = false;
        for (const std::string& v : values) {
            FUZZ_CHECK(v.size() <= 255, "an argument piece longer than 255 bytes");
            FUZZ_CHECK(v.find_first_of(",)") == std::string::npos, "an argument piece holds \",\" or \")\"");
            if (&v != &values.front()) joined += ',';
            joined += v;
            cut = v.size() == 255;
        }
        // Joining the pieces with "," must rebuild the bracket's inside. For example, "f(a,b)"
        // gives "a" and "b", and the inside is "a,b".
        const std::string inside = text.substr(open + 1, close - open - 1);
        if (cut)
            FUZZ_CHECK(inside.compare(0, joined.size(), joined) == 0, "cut arguments are not the bracket's start");
        else
            FUZZ_CHECK(joined == inside, "arguments do not rebuild the bracket's text");
    }

    // Each output is preset to "x" and must come back with no separator and no longer than the
    // input text.
    std::string sch = "x", per = "x", dep = "x", var = "x";
    FUZZ_CHECK(model.GetActivatorsKorDalIni(text, sch, per, dep, var) == 0, "activators failed");
    for (const std::string* out : {&sch, &per, &dep, &var}) {
        FUZZ_CHECK(out->find_first_of("\\+,>") == std::string::npos, "an activator holds a separator");
        FUZZ_CHECK(out->size() <= text.size(), "an activator longer than its text");
    }
    return 0;
}
