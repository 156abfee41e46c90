// Writes the sprite files of the sample engine's characters: faces of our own drawing as their
// portraits (9000,0 small, 9000,1 big), one character in version 1 and two in version 2 with
// different codings, so the sample shows every path of the reader.
//
//   kdr_sample_sprites ENGINE_FOLDER
#include <fstream>
#include <iostream>
#include <string>

#include "bench/sprite_writer.h"

namespace sw = kdr::sprite_writer;

namespace {

bool Save(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Version1(int look) {
    std::vector<sw::V1Sprite> sprites(3);
    sprites[0].group = 9000;
    sprites[0].picture = sw::DrawFace(25, 25, look);
    sprites[0].palette = sw::FacePalette(look);
    sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[1].picture = sw::DrawFace(120, 140, look);
    sprites[1].paletteBefore = true;  // shares the palette of the small one
    sprites[2].group = 0;             // a standing sprite that reuses the big picture
    sprites[2].link = 1;
    sprites[2].paletteBefore = true;
    return sw::WriteSffV1(sprites);
}

std::string Version2(int look, int smallFormat, int bigFormat) {
    std::vector<sw::V2Sprite> sprites(3);
    sprites[0].group = 9000;
    sprites[0].picture = sw::DrawFace(25, 25, look);
    sprites[0].format = smallFormat;
    sprites[1].group = 9000;
    sprites[1].image = 1;
    sprites[1].picture = sw::DrawFace(120, 140, look);
    sprites[1].format = bigFormat;
    sprites[2].group = 0;
    sprites[2].picture = sprites[1].picture;
    sprites[2].link = 1;
    std::vector<sw::V2Palette> palettes(1);
    palettes[0].colours = sw::FacePalette(look);
    palettes[0].count = 32;
    return sw::WriteSffV2(sprites, palettes);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: kdr_sample_sprites ENGINE_FOLDER\n";
        return 64;
    }
    const std::string chars = std::string(argv[1]) + "/chars/";
    const bool ok = Save(chars + "kaito/kaito.sff", Version1(0)) &&
                    Save(chars + "brenna/brenna.sff", Version2(5, sw::kLz5, sw::kPng8)) &&
                    Save(chars + "oswin/oswin.sff", Version2(10, sw::kRle8, sw::kRle5));
    if (!ok) {
        std::cerr << "kdr_sample_sprites: cannot write below " << chars << "\n";
        return 1;
    }
    return 0;
}
