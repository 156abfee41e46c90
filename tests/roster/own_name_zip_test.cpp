// The own name of a zipped character, read inside its archive.

#include <gtest/gtest.h>

#include <filesystem>

#include "roster/own_name.h"
#include "support/archive_writer.h"
#include "support/temp_folder.h"

namespace kdr {
namespace {

TEST(OwnName, OfAZippedCharacterComesFromTheDefInsideItsArchive) {
    test::TempFolder dir;
    // The archive is written straight to its path, so chars must exist first.
    std::filesystem::create_directories(dir.Path("chars"));
    test::WriteArchive(
        dir.Path("chars/kyo.zip"),
        {{"kyo/kyo.def",
          "[Info]\r\nname = \"Kyo\"\r\ndisplayname = \"\x91\x90\x93\xE3\x8B\x9E\"\r\n"
          "author = \"\x82\xE4\x82\xA4\x82\xAB\"\r\n"}});
    CharRow row;
    row.def = "kyo.zip";
    row.name = "kyo.zip";
    const std::optional<OwnName> name = CharOwnName(dir.Path(), row);
    ASSERT_TRUE(name.has_value());
    // The displayname wins over the name Kyo, and its bytes stay in the file's own code page,
    // which is reported beside them.
    EXPECT_EQ(name->bytes, "\x91\x90\x93\xE3\x8B\x9E");
    EXPECT_EQ(name->codePage, CodePage::ShiftJis);
    // The row still has a name, but with no such archive there is no own name to give.
    row.def = "gone.zip";
    EXPECT_EQ(CharOwnName(dir.Path(), row), std::nullopt);
}

}  // namespace
}  // namespace kdr
