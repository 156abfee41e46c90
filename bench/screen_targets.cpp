// The select and versus screens as the engine draws them, from a generated 1280 x 720
// screenpack: a 14 x 39 grid (546 cells) over a roster of 550 characters with their portraits,
// a backdrop layer, version 1 and version 2 fonts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/font_writer.h"
#include "bench/screenpack_art.h"
#include "bench/sprite_writer.h"
#include "deffile/ini_document.h"
#include "engine/app_state.h"
#include "motif/motif_model.h"
#include "motif/system_def.h"
#include "portrait/portrait_cache.h"
#include "roster/roster_model.h"
#include "roster/select_def.h"
#include "screen/screen_scene.h"

namespace kdr::bench {
namespace {

namespace stdfs = std::filesystem;
namespace sw = sprite_writer;

// The grid has 14 x 39 = 546 cells, so 550 rows are enough to give each cell one, with four left
// over. Changing the grid in the system.def below means checking this number too.
constexpr int kCharacters = 550;

// Creates the parent folders first, since opening a stream for writing does not. The temporary
// stream closes at the end of its statement, so the file is complete before a later step reads it.
void Put(const stdfs::path& path, const std::string& bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The indexes run from 32 to 48: sixteen horizontal bands add 0 to 15, and a checkerboard of
// 40-pixel squares adds 0 or 1. In the last line of a 720-line picture, 719 * 16 / 720 = 15, which
// gives 47 or 48.
sw::Picture Gradient(int w, int h) {
    sw::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.indexes[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(32 + (y * 16 / h) + ((x / 40 + y / 40) % 2));
    return p;
}

sw::Picture Block(int w, int h, std::uint8_t index) {
    return {w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, index)};
}

// The generated screenpack, made once and removed when the program ends.
class ScreenPack {
public:
    // The first call writes the files, parses them and fills the models. The benchmarks call this
    // before their timed part, so that work stays out of the figures. The pack is const: a
    // benchmark that moves the grid changes its own copy of the motif.
    static const ScreenPack& Get() {
        static const ScreenPack pack;
        return pack;
    }
    ~ScreenPack() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        stdfs::remove_all(m_root, ignored);
    }

    AppState state;
    RosterModel roster;
    MotifModel motif;

private:
    ScreenPack() {
        // The clock's count in the name keeps runs from sharing a folder.
        m_root = stdfs::temp_directory_path() /
                 ("kdr-screen-bench-" + std::to_string(std::chrono::steady_clock::now()
                                                           .time_since_epoch()
                                                           .count()));
        // The slash at the end is needed, because file names are appended to this path as plain
        // text, as when system.def is read back below.
        state.MugenPath = m_root.string() + "/";
        state.MotifPath = "data/system.def";
        // The file names and sprite numbers in this text must match what is written below. Cells
        // of 30 with a spacing of 2 repeat every 32 units, so the grid spans 16 + 39 * 32 = 1264
        // across and 200 + 14 * 32 = 648 down, inside 1280 x 720.
        Put(m_root / "data/system.def",
            "[Info]\nname = Bench\nlocalcoord = 1280,720\n"
            "[Files]\nspr = system.sff\nselect = select.def\nfont1 = font/menu.fnt\n"
            "font2 = name.def\n"
            "[Select Info]\nrows = 14\ncolumns = 39\npos = 16,200\ncell.size = 30,30\n"
            "cell.spacing = 2\ncell.bg.spr = 150,0\ncell.random.spr = 151,0\n"
            "showemptyboxes = 1\nportrait.offset = 0,0\nportrait.scale = 0.3,0.3\n"
            "p1.cursor.startcell = 0,0\np1.cursor.active.spr = 160,0\n"
            "p2.cursor.startcell = 0,38\np2.cursor.active.spr = 170,0\n"
            "p1.face.offset = 40,20\np1.face.scale = 1,1\np2.face.offset = 1240,20\n"
            "p2.face.facing = -1\np1.name.offset = 40,180\np1.name.font = 2,0,1\n"
            "p2.name.offset = 1240,180\np2.name.font = 2,1,-1\n"
            "title.offset = 640,40\ntitle.font = 1,0,0\n"
            "[SelectBGdef]\nbgclearcolor = 0,0,0\n"
            "[SelectBG back]\ntype = normal\nspriteno = 100,0\nstart = -640,0\n"
            "[VS Screen]\np1.pos = 100,100\np2.pos = 1180,100\np2.facing = -1\n"
            "p1.name.pos = 300,600\np1.name.font = 2,0,0\np2.name.pos = 980,600\n"
            "p2.name.font = 2,1,0\n"
            "[VersusBGdef]\n[VersusBG back]\ntype = normal\nspriteno = 100,0\nstart = -640,0\n");
        std::vector<sw::V2Sprite> sprites(5);
        // Paired by position with the sprites: backdrop, cell background, random cell, then the
        // cursors of both players, as system.def numbers them.
        const int groups[] = {100, 150, 151, 160, 170};
        sprites[0].picture = Gradient(1280, 720);
        sprites[1].picture = Block(32, 32, 1);
        // The picture is 32 x 32 and the cell 30 x 30, so an axis of 1,1 leaves a border of one
        // pixel on every side.
        sprites[1].axisX = sprites[1].axisY = 1;
        sprites[2].picture = Block(30, 30, 2);
        sprites[3].picture = Block(34, 34, 3);
        sprites[4].picture = Block(34, 34, 4);
        for (int i = 0; i < 5; ++i) {
            sprites[i].group = groups[i];
            sprites[i].format = sw::kRle8;
        }
        std::vector<sw::V2Palette> palettes(1);
        // Three bytes a colour, each entry different: the backdrop's index 32 becomes 32, 223, 128
        // and its index 48 becomes 48, 207, 128.
        for (int i = 0; i < 256; ++i) {
            palettes[0].colours[i * 3] = static_cast<std::uint8_t>(i);
            palettes[0].colours[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);
            palettes[0].colours[i * 3 + 2] = 128;
        }
        Put(m_root / "data/system.sff", sw::WriteSffV2(sprites, palettes));
        Put(m_root / "font/menu.fnt", screenpack_art::PixelFont(16, true));
        // A version 2 font: a glyph sprite for each printable character, two banks.
        std::vector<sw::V2Sprite> glyphs;
        // Codes 33 to 126, 94 glyphs, with the character's code as the image number. The space has
        // no sprite.
        for (int c = 33; c < 127; ++c) {
            sw::V2Sprite g;
            g.group = 0;
            g.image = c;
            g.picture = Block(7, 12, 1);
            g.format = sw::kRle8;
            glyphs.push_back(g);
        }
        std::vector<sw::V2Palette> banks(2);
        banks[0].group = banks[1].group = 0;
        banks[0].item = 0;
        banks[1].item = 1;
        // Byte 3 is the red of entry 1 and byte 4 its green, and entry 1 is the index the glyph
        // blocks are filled with. The two banks therefore differ in colour; player 1's names ask
        // for bank 0 and player 2's for bank 1.
        banks[0].colours[3] = 255;
        banks[1].colours[4] = 255;
        Put(m_root / "data/name.sff", sw::WriteSffV2(glyphs, banks));
        Put(m_root / "data/name.def",
            "[FNT v2]\nfntversion = 2,00\n[Def]\nType = bitmap\nSize = 7,12\nSpacing = 1,0\n"
            "File = name.sff\n");

        std::string select = "[Characters]\n";
        for (int i = 0; i < kCharacters; ++i) {
            const std::string name = "c" + std::to_string(i);
            // Every eleventh row is a random cell; the others are characters laid out for
            // 320 or for 1280, their portraits in version 1 or version 2 files.
            if (i % 11 == 10) {
                select += "randomselect\n";
                continue;
            }
            select += name + ", stages/x.def\n";
            // Odd rows are wide and every third row has a version 1 file, so all four combinations
            // occur within six rows: row 0 is narrow with version 1, row 1 wide with LZ5, row 2
            // narrow with LZ5, row 3 wide with version 1.
            const bool wide = i % 2 == 1;
            Put(m_root / "chars" / name / (name + ".def"),
                "[Info]\nname = \"" + name + "\"\ndisplayname = \"Fighter " + std::to_string(i) +
                    "\"\n" + (wide ? "localcoord = 1280,720\n" : "") + "[Files]\nsprite = " +
                    name + ".sff\n");
            Put(m_root / "chars" / name / (name + ".sff"),
                sw::PortraitSpriteFile(i % 6, i % 3 == 0 ? -1 : sw::kLz5));
        }
        Put(m_root / "data/select.def", select);
        // The roster comes from the text in memory, the motif from the system.def written above,
        // so that file and MugenPath must be in place by now.
        ParseSelectText(select, roster);
        const IniDocument doc = IniDocument::Parse(ReadBytes(state.MugenPath + "data/system.def"));
        ReadSystemDefKeys(doc, motif, state, false);
    }

    stdfs::path m_root;
};

// What a draw can reuse from earlier draws. A new object makes the next picture a cold one;
// keeping it makes the next a redraw.
struct Caches {
    PortraitCache portraits;
    screen::ScreenResources resources;
};

// The source holds pointers to the pack and the caches and a reference to the motif, so all three
// must outlive it. The edits callback writes the motif's keys into the document, which is how a
// moved grid gets drawn while system.def on disk stays as it was.
screen::SceneSource SourceOf(const ScreenPack& pack, Caches& caches, const MotifModel& motif) {
    screen::SceneSource source;
    source.state = &pack.state;
    source.roster = &pack.roster;
    source.portraits = &caches.portraits;
    source.edits = [&motif](IniDocument& doc) { WriteSystemDefKeys(doc, motif); };
    return source;
}

// One whole picture, built and then painted at the size of the generated localcoord. Returns the
// number of problems from both steps, 0 when there were none.
std::size_t Draw(const ScreenPack& pack, Caches& caches, const MotifModel& motif,
                 screen::ScreenKind kind) {
    screen::SceneRequest request;
    request.kind = kind;
    request.output = {1280, 720};
    const screen::Scene scene =
        screen::BuildScene(SourceOf(pack, caches, motif), caches.resources, request);
    const screen::ScreenPicture picture = screen::DrawScene(scene, kind);
    benchmark::DoNotOptimize(picture.image.pixels.data());
    return picture.problems.size() + scene.problems.size();
}

// Called after the timed loop, so the counters show what the caches hold after the last picture.
void Memory(benchmark::State& state, const Caches& caches) {
    state.counters["screen_MB"] = static_cast<double>(caches.resources.BytesHeld()) / (1 << 20);
    state.counters["portraits_MB"] = static_cast<double>(caches.portraits.BytesHeld()) / (1 << 20);
}

// The first picture of the select screen with nothing read yet: the sprite file's index, the
// backdrop and the cells' sprites, both fonts, the portraits of the 546 cells and the two faces.
// Against 150 ms.
void BM_SelectScreenCold(benchmark::State& state) {
    const ScreenPack& pack = ScreenPack::Get();
    std::unique_ptr<Caches> caches;
    Timed(
        state, [&] { caches = std::make_unique<Caches>(); },
        [&] {
            // A picture with problems may have left work out, and its time would then mean little,
            // so it ends the benchmark.
            if (Draw(pack, *caches, pack.motif, screen::ScreenKind::Select) != 0)
                throw std::runtime_error("the generated screen has problems");
        },
        150);
    Memory(state, *caches);
}

// A redraw after a drag: the grid one unit further right, everything read before. Against 16 ms.
void BM_SelectScreenRedraw(benchmark::State& state) {
    const ScreenPack& pack = ScreenPack::Get();
    Caches caches;
    MotifModel motif = pack.motif;
    // Untimed: fills the caches, so that the timed draws find everything read.
    Draw(pack, caches, motif, screen::ScreenKind::Select);
    int x = 16;
    // The position differs from the last one at each step: 17, 18 and so on to 39, then 0 again.
    Timed(
        state, [&] { motif.selectPos = std::to_string(++x % 40) + ",200"; },
        [&] { Draw(pack, caches, motif, screen::ScreenKind::Select); }, 16);
    Memory(state, caches);
}

// The versus screen with nothing read yet. Against 50 ms.
void BM_VersusScreenCold(benchmark::State& state) {
    const ScreenPack& pack = ScreenPack::Get();
    std::unique_ptr<Caches> caches;
    Timed(
        state, [&] { caches = std::make_unique<Caches>(); },
        [&] { Draw(pack, *caches, pack.motif, screen::ScreenKind::Versus); }, 50);
    Memory(state, *caches);
}

// A grid 31 columns wide at 100,000 rows over the same roster: its first picture, then a
// redraw after a drag, and the memory the screens hold beside the portrait cache.
void BM_SelectScreenHugeGrid(benchmark::State& state) {
    const ScreenPack& pack = ScreenPack::Get();
    MotifModel motif = pack.motif;
    // 3.1 million cells, of which few can be seen: with the grid at 200 and 32 units a row, 17
    // rows start above the lower edge at 720.
    motif.selectRows = "100000";
    motif.selectColumns = "31";
    // Argument 0 makes new caches before each picture and holds it to 150 ms; argument 1 keeps the
    // same caches from picture to picture, with a limit of 16 ms.
    const bool cold = state.range(0) == 0;
    std::unique_ptr<Caches> caches = std::make_unique<Caches>();
    int y = 200;
    Timed(
        state,
        [&] {
            if (cold)
                caches = std::make_unique<Caches>();
            // Moves the grid at each step, between 200 and 161: the first step gives 200 - 201 %
            // 40 = 199.
            motif.selectPos = "16," + std::to_string(200 - (++y % 40));
        },
        [&] { Draw(pack, *caches, motif, screen::ScreenKind::Select); }, cold ? 150 : 16);
    Memory(state, *caches);
    state.SetLabel(cold ? "first picture" : "redraw");
}

// Manual time reports only what the timing helper measured, so making and freeing the caches in
// the setup step is not counted.
BENCHMARK(BM_SelectScreenCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SelectScreenRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_VersusScreenCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SelectScreenHugeGrid)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace kdr::bench
