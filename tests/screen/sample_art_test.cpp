#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bench/sample_art.h"
#include "screen/fnt_font.h"

namespace kdr::screen {
namespace {

// The sample engine's pictures are what kdr_gensampleart writes; a change of the drawing
// without writing them again shows here. Every font reads and draws its capitals and digits.
TEST(SampleArt, TheSampleEngineHoldsTheGeneratedPicturesAndFonts) {
    for (const auto& [path, bytes] : screenpack_art::SampleArtFiles()) {
        std::ifstream in(std::string(KDR_SAMPLE_ENGINE) + "/" + path, std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_TRUE(kept.str() == bytes) << path << ": run kdr_gensampleart examples/engine";
        if (path.ends_with(".fnt")) {
            const FontResult font = ReadFntV1(bytes);
            ASSERT_TRUE(font.ok()) << path << ": " << font.problem;
            for (const char c : std::string("AZaz09?&"))
                EXPECT_TRUE(font.font.glyphs[static_cast<unsigned char>(c)]) << path << " " << c;
            EXPECT_GE(font.font.banks.size(), 8u) << path;
        }
    }
}

}  // namespace
}  // namespace kdr::screen
