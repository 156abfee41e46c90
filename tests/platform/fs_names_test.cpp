#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

// Names are engine texts: Windows-1252 bytes, as select.def and system.def write them. A file
// written under such a name is found, listed and read back under the same bytes, whatever the
// system's own encoding of names (UTF-16 on Windows, bytes on POSIX).
TEST(FsNames, CodePageBytesInNames_SurviveWriteListAndRead) {
    test::TempFolder t;
    t.Write("chars/readme.txt", "");
    const std::string folder = t.Path("chars\\Fran\xE7oise");
    const std::string file = folder + "\\l\xE9mi.def";
    const std::vector<std::string> names = {"Fran\xE7oise"};

    fs::ReplaceFile(t.Path("chars\\") + "n\xE3o.def", "[Info]\r\n");
    EXPECT_EQ(fs::ListFiles(t.Path("chars\\"), "*.def"), std::vector<std::string>{"n\xE3o.def"});
    EXPECT_EQ(fs::ReadFile(t.Path("chars\\") + "n\xE3o.def"), "[Info]\r\n");

    std::filesystem::create_directories(fs::NativePath(folder));
    EXPECT_EQ(fs::ListFolders(t.Path("chars\\"), "*.*"), names);
    fs::ReplaceFile(file, "name = L\xE9mi\r\n");
    EXPECT_TRUE(fs::FileExists(file));
    EXPECT_EQ(fs::TryReadFile(file), "name = L\xE9mi\r\n");
    EXPECT_EQ(fs::ListFiles(folder, "L*.DEF"), std::vector<std::string>{"l\xE9mi.def"});
    const std::string absolute = fs::AbsolutePath(file);
    EXPECT_NE(absolute.find("Fran\xE7oise"), std::string::npos) << absolute;
    EXPECT_TRUE(absolute.ends_with("l\xE9mi.def")) << absolute;
}

}  // namespace
}  // namespace kdr
