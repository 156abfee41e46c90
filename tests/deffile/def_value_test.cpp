#include "deffile/def_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kdr {
namespace {

struct SplitCase {
    std::string raw;
    std::string value;    // DefValue
    std::string comment;  // DefComment
    std::string trimmed;  // DefTrim
};

// Raw values as the readers get them from the engine's files, and the three ways the tool
// looks at them. DefValue and DefComment split at the same first ";".
TEST(DefValue, SplitsRawValuesIntoValueCommentAndTrim) {
    using namespace std::string_literals;
    const std::vector<SplitCase> cases = {
        {"", "", "", ""},
        {"kfm", "kfm", "", "kfm"},
        {"  \"Kung Fu Man\"  ", "Kung Fu Man", "", "\"Kung Fu Man\""},
        // Blanks inside the quotes survive, the quotes do not.
        {"\"  spaced name \" ; the name", "  spaced name ", "; the name",
         "\"  spaced name \" ; the name"},
        {"6 ; level", "6", "; level", "6 ; level"},
        {"; only a comment", "", "; only a comment", "; only a comment"},
        {"  \t;x", "", ";x", ";x"},
        {"value;", "value", ";", "value;"},
        {"a ; b ; c  ", "a", "; b ; c", "a ; b ; c"},
        // A ";" inside quotes is not protected.
        {"\"a;b\"", "a", ";b\"", "\"a;b\""},
        {" \"\" \t", "", "", "\"\""},
        {"\" \"", " ", "", "\" \""},
        {"say \"hi\" now", "say hi now", "", "say \"hi\" now"},
        {"'single'", "'single'", "", "'single'"},
        {"\t\r\nv\t\r\n", "v", "", "v"},
        {"v ;c\t\r\n", "v", ";c", "v ;c"},
        // Every byte from 0 to 32 is a blank.
        {"\x01\x1f v \x1f"s + '\0', "v", "", "v"},
        // Bytes above 127 are text, 0xA0 (no-break space in the code page) included.
        {"\xA0\xE7\xE3o\xA0", "\xA0\xE7\xE3o\xA0", "", "\xA0\xE7\xE3o\xA0"},
        {"\xFFv ;\xE9\xFF", "\xFFv", ";\xE9\xFF", "\xFFv ;\xE9\xFF"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("raw: [" + c.raw + "]");
        EXPECT_EQ(DefValue(c.raw), c.value);
        EXPECT_EQ(DefComment(c.raw), c.comment);
        EXPECT_EQ(DefTrim(c.raw), c.trimmed);
    }
}

}  // namespace
}  // namespace kdr
