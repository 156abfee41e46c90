// Writes the sprite files of the sample engine's characters: faces of our own drawing as their
// portraits (9000,0 small, 9000,1 big), one character in version 1 and two in version 2 with
// different codings.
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

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: kdr_sample_sprites ENGINE_FOLDER\n";
        return 64;
    }
    const std::string chars = std::string(argv[1]) + "/chars/";
    const bool ok = Save(chars + "kaito/kaito.sff", sw::PortraitSpriteFile(0, -1)) &&
                    Save(chars + "brenna/brenna.sff", sw::PortraitSpriteFile(5, sw::kLz5)) &&
                    Save(chars + "oswin/oswin.sff", sw::PortraitSpriteFile(10, sw::kPng8));
    if (!ok) {
        std::cerr << "kdr_sample_sprites: cannot write below " << chars << "\n";
        return 1;
    }
    return 0;
}
