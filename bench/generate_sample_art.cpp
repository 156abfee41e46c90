// kdr_gensampleart: writes the sample engine's screenpack pictures and fonts into an engine
// folder (examples/engine holds what it writes).

#include <fstream>
#include <iostream>

#include "bench/sample_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: kdr_gensampleart ENGINEDIR\n";
        return 64;
    }
    for (const auto& [path, bytes] : kdr::screenpack_art::SampleArtFiles()) {
        std::ofstream out(std::string(argv[1]) + "/" + path, std::ios::binary);
        out << bytes;
        if (!out) {
            std::cerr << "kdr_gensampleart: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
