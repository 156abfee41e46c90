// Kills a save of `kdr` with SIGKILL at random moments and checks that no file is ever torn or
// lost: after every kill each file of the installation and kdr.ini holds, byte for byte, its
// content from before the run or the one a complete run writes. The save is a `kdr set` of
// one field of each engine file (new values in every run), so that every run writes
// select.def, mugen.cfg, system.def, fight.def and kdr.ini. The next save must then run
// through and leave no temporary or work file behind, also one that an earlier kill left
// beside a file it does not rewrite.
//
// Every run starts with links planted at every work and temporary name a save could use
// (select.kdr, select.old, the lock file and a temporary name of each file, in the form a
// write gives it, of a process that has ended), to files outside the
// installation or to names there that do not exist: no run, killed or whole, may write through
// one of them.
//
// Most kills are aimed at the moments files are being written: the harness watches the
// folders (inotify) for the first temporary or work file of the save, then waits a random
// part of the time the writing took in a complete run. The run fails when fewer than a
// quarter of the kills land while files are being written, since kills that all come too
// early or too late prove nothing.
//
//   kdr_crashtest --kdr PATH [--engine DIR] [--runs N] [--extra-chars N] [--seed N] [--keep]
//
// The engine folder is copied into a scratch folder (the sample engine by default, with rows
// added to its roster so the roster file is large); between runs the settings file is varied
// so that kdr.ini is read in every form it may take.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace stdfs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;  // relative path -> bytes

struct Options {
    std::string kdr;
    std::string engine = KDR_SAMPLE_ENGINE;
    int runs = 200;
    int extraChars = 8000;
    unsigned seed = 0;
    bool keep = false;
};

[[noreturn]] void Die(const std::string& message) {
    std::cerr << "kdr_crashtest: " << message << "\n";
    std::exit(2);
}

std::string ReadBytes(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        Die("cannot read " + p.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const stdfs::path& p, const std::string& bytes) {
    stdfs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        Die("cannot write " + p.string());
}

// The lock file a save holds: it stays, empty, after the first save.
constexpr const char* kLockFile = "kodrane.lock";

// The regular files below `root`; planted links and the lock file are not part of the
// installation's content.
Snapshot Take(const stdfs::path& root) {
    Snapshot snap;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        const std::string name = stdfs::relative(entry.path(), root).generic_string();
        if (entry.is_symlink() || !entry.is_regular_file() || name == kLockFile)
            continue;
        snap[name] = ReadBytes(entry.path());
    }
    return snap;
}

// The links below `root`, by relative path.
std::set<std::string> Links(const stdfs::path& root) {
    std::set<std::string> links;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        if (entry.is_symlink())
            links.insert(stdfs::relative(entry.path(), root).generic_string());
    }
    return links;
}

bool IsTempName(const std::string& relative) {
    return relative.size() >= 8 && relative.compare(relative.size() - 8, 8, ".kdr-tmp") == 0;
}

std::string Lower(const std::string& text) {
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The roster writer's work files, which exist only while it writes.
bool IsWorkName(const std::string& relative) {
    const std::string lower = Lower(stdfs::path(relative).filename().string());
    return lower == "select.kdr" || lower == "select.old";
}

// The backup copies the reading makes; their writes come before the save's.
bool IsBackupName(const std::string& relative) {
    return Lower(stdfs::path(relative).filename().string()).rfind("backup (", 0) == 0;
}

// Adds `count` character rows at the end of the [Characters] section of the roster file.
void EnlargeRoster(const stdfs::path& root, int count) {
    stdfs::path select;
    for (const auto& entry : stdfs::directory_iterator(root / "data")) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (name == "select.def")
            select = entry.path();
    }
    if (select.empty() || count <= 0)
        return;
    std::istringstream in(ReadBytes(select));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const auto isHeader = [](const std::string& line) {
        const auto at = line.find_first_not_of(" \t");
        return at != std::string::npos && line[at] == '[';
    };
    std::size_t at = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isHeader(lines[i]) && lines[i].find("[Characters]") != std::string::npos) {
            at = i + 1;
            while (at < lines.size() && !isHeader(lines[at]))
                ++at;
            break;
        }
    }
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        char row[160];
        std::snprintf(row, sizeof row,
                      "fighter%04d/fighter%04d.def, stages/harbor.def, order=%d, "
                      "includestage=%d ;Fighter %04d\r",
                      i, i, 1 + i % 10, i % 2, i);
        rows.emplace_back(row);
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    WriteBytes(select, out);
}

// Settings that a resave rewrites differently: flags given as words or numbers (a resave
// writes them as 0 and 1), positions that are not numbers, screenpack keys out of their
// order.
std::string SettingsVariant(int run, const std::string& enginePath) {
    std::ostringstream s;
    const auto crlf = "\r\n";
    s << "; settings of the crash test, variant " << run << crlf;
    // The engine folder is given, as after the first start: a resave then writes each file
    // once, so each has exactly an old and a new content.
    s << "[Mugen]" << crlf << "Path=" << enginePath << crlf;
    s << "[KDR]" << crlf;
    s << "AutoClose=" << (run % 2 ? "yes" : "1") << crlf;
    s << "AutoSave=" << (run % 3) << crlf;
    s << "Backup=" << (run % 5 == 0 ? "0x0" : "1") << crlf;
    s << "TravaEspaco=" << (run % 2) << " ; lock" << crlf;
    s << "Left=" << (run % 7 == 0 ? "left" : std::to_string(run)) << crlf;
    s << "Top=" << -run << crlf;
    s << "Icons=" << (run % 2 ? "names" : "folders") << crlf;
    s << "[Screenpacks]" << crlf;
    const int packs = 60;
    for (int i = 0; i < packs; ++i) {
        const int n = (i * 7 + run) % packs + 1;
        s << "sp" << n << "=Pack number " << n << " ;data/pack" << n << "/system.def" << crlf;
    }
    s << "[Translate]" << crlf << "Translate=0" << crlf;
    for (int i = 0; i < 400; ++i)
        s << "text" << i << "=Translated caption number " << i << crlf;
    return s.str();
}

// Files outside the installation that planted links name, with the content each must keep;
// the links with odd numbers name files that do not exist, and must stay so.
struct Victims {
    stdfs::path folder;
    std::map<std::string, std::string> files;  // file name -> content
};

// The id of a process that has ended: the owner of the temporary files a killed save left.
pid_t EndedProcess() {
    static const pid_t ended = [] {
        const pid_t pid = fork();
        if (pid == 0)
            _exit(0);
        int status = 0;
        waitpid(pid, &status, 0);
        return pid;
    }();
    return ended;
}

// The temporary name a write of an ended process gave `file`: "<file>.<pid>-<random>.kdr-tmp".
std::string TemporaryOf(const std::string& file) {
    return file + "." + std::to_string(EndedProcess()) + "-00c0ffee5eed0001.kdr-tmp";
}

// Every work and temporary name a save could use: the roster writer's work files of earlier
// versions, the lock file, and a temporary name beside kdr.ini and beside every file of data/
// and its folders.
std::vector<std::string> WorkAndTemporaryNames(const stdfs::path& run) {
    std::vector<std::string> names = {"data/select.kdr", "data/select.old", kLockFile,
                                      TemporaryOf("kdr.ini")};
    for (const auto& [name, bytes] : Take(run)) {
        if (name.rfind("data/", 0) == 0)
            names.push_back(TemporaryOf(name));
    }
    return names;
}

void PlantLinks(const stdfs::path& run, Victims& victims) {
    int n = 0;
    for (const std::string& name : WorkAndTemporaryNames(run)) {
        const std::string file = "victim" + std::to_string(n) + ".txt";
        if (n % 2 == 0) {
            const std::string content = "a file of the player, number " + std::to_string(n);
            victims.files[file] = content;
            WriteBytes(victims.folder / file, content);
        }
        std::error_code ec;
        stdfs::remove(run / name, ec);
        stdfs::create_symlink(victims.folder / file, run / name);
        ++n;
    }
}

// The number of victims written, or created where a link named nothing.
int WrittenThrough(const Victims& victims, std::vector<std::string>& notes, int run) {
    int count = 0;
    for (const auto& entry : stdfs::directory_iterator(victims.folder)) {
        const std::string file = entry.path().filename().string();
        const auto kept = victims.files.find(file);
        if (kept == victims.files.end() || ReadBytes(entry.path()) != kept->second) {
            ++count;
            if (notes.size() < 10)
                notes.push_back("run " + std::to_string(run) + ": written through to " + file);
        }
    }
    return count;
}

void Prepare(const stdfs::path& pristine, const stdfs::path& run, int variant, Victims& victims) {
    std::error_code ec;
    stdfs::remove_all(run, ec);
    stdfs::remove_all(victims.folder, ec);
    stdfs::create_directories(victims.folder);
    victims.files.clear();
    stdfs::copy(pristine, run, stdfs::copy_options::recursive);
    WriteBytes(run / "kdr.ini", SettingsVariant(variant, run.string() + "/"));
    PlantLinks(run, victims);
}

// Watches the installation's folders for the first temporary or work file of the save (not
// of the reading's backups), without reaping the program.
class WriteWatch {
public:
    explicit WriteWatch(const stdfs::path& run) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd < 0)
            Die("inotify is not available");
        Add(run);
        for (const auto& entry : stdfs::recursive_directory_iterator(run)) {
            if (entry.is_directory() && !entry.is_symlink())
                Add(entry.path());
        }
    }
    ~WriteWatch() { close(m_fd); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Follows the save's file events (a temporary or work file created, a file renamed into
    // place; not the reading's backups nor the lock file) until the `count`th (true) or the
    // program's end (false). `times` receives the moment of each event seen.
    bool WaitForWrites(pid_t pid, std::size_t count,
                       std::vector<std::chrono::steady_clock::time_point>* times = nullptr) {
        std::size_t seen = 0;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                const ssize_t got = read(m_fd, buffer, sizeof buffer);
                for (ssize_t at = 0; got > 0 && at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                    const std::string name = event->len > 0 ? event->name : "";
                    const bool created = (event->mask & IN_CREATE) != 0;
                    if (IsBackupName(name) || name == kLockFile ||
                        (created && !IsTempName(name) && !IsWorkName(name))) {
                        continue;
                    }
                    if (times)
                        times->push_back(std::chrono::steady_clock::now());
                    if (++seen == count)
                        return true;
                }
                continue;
            }
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid) {
                return false;
            }
        }
    }

private:
    void Add(const stdfs::path& folder) {
        inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }

    int m_fd;
};

// The save of run `variant`: one field of each engine file set to a value of this run, so that
// every file is written, and kdr.ini with them.
std::vector<std::string> SaveCommand(int variant) {
    const std::string v = std::to_string(variant);
    return {"set", "config.edOptionsLife=" + std::to_string(101 + variant),
            "motif.edInfoAuthor=Crash test " + v, "roster.chars.0.music=sound/crash" + v + ".mp3",
            "fight.edFightSff=crash" + v + ".sff"};
}

pid_t Start(const Options& o, const stdfs::path& folder, int variant) {
    std::vector<std::string> args = SaveCommand(variant);
    std::vector<char*> argv = {const_cast<char*>(o.kdr.c_str())};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        Die("fork failed");
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(o.kdr.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            Die("waitpid failed");
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int RunToEnd(const Options& o, const stdfs::path& folder, int variant, double* seconds = nullptr) {
    const auto begin = std::chrono::steady_clock::now();
    const int code = Wait(Start(o, folder, variant));
    if (seconds) {
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    return code;
}

void SleepFor(double seconds) {
    timespec t{
        static_cast<time_t>(seconds),
        static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

struct Counts {
    int kills = 0, endedBeforeKill = 0, aimed = 0, landedWhileWriting = 0;
    int allOld = 0, allNew = 0, mixed = 0;
    long filesOld = 0, filesNew = 0, filesTorn = 0, filesMissing = 0;
    int tempLeftByKill = 0;
    int recoveryFailed = 0, recoveredDiffers = 0, staleAfterRecovery = 0;
    int unchangedVariants = 0;
    int writtenThrough = 0, plantedLinksLeft = 0;
    std::vector<std::string> torn, missing, stale, through;
};

void Note(std::vector<std::string>& list, const std::string& what) {
    if (list.size() < 10)
        list.push_back(what);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Die("missing value after " + a);
            return argv[++i];
        };
        if (a == "--kdr")
            o.kdr = value();
        else if (a == "--engine")
            o.engine = value();
        else if (a == "--runs")
            o.runs = std::stoi(value());
        else if (a == "--extra-chars")
            o.extraChars = std::stoi(value());
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::stoul(value()));
        else if (a == "--keep")
            o.keep = true;
        else
            Die("unknown argument " + a);
    }
    if (o.kdr.empty())
        Die("usage: kdr_crashtest --kdr PATH [--engine DIR] [--runs N] [--extra-chars N] "
            "[--seed N] [--keep]");
    o.kdr = stdfs::absolute(o.kdr).string();
    if (o.seed == 0)
        o.seed = std::random_device{}();
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    std::string pattern = (stdfs::temp_directory_path() / "kdr-crash-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        Die("cannot create a scratch folder");
    const stdfs::path scratch = pattern;
    const stdfs::path pristine = scratch / "pristine";
    const stdfs::path run = scratch / "engine";
    Victims victims{scratch / "outside", {}};
    stdfs::copy(o.engine, pristine, stdfs::copy_options::recursive);
    EnlargeRoster(pristine, o.extraChars);

    std::mt19937 random(o.seed);
    Counts c;
    double longest = 0, longestWriting = 0;
    std::size_t eventsPerSave = 0;
    for (int i = 0; i < o.runs; ++i) {
        // One complete run gives the new content, and how long its writing took.
        Prepare(pristine, run, i, victims);
        const Snapshot before = Take(run);
        const auto begin = std::chrono::steady_clock::now();
        double writing = 0;
        std::vector<std::chrono::steady_clock::time_point> events;
        {
            WriteWatch watch(run);
            const pid_t pid = Start(o, run, i);
            watch.WaitForWrites(pid, SIZE_MAX, &events);
            if (const int code = Wait(pid); code != 0)
                Die("a complete save failed with exit code " + std::to_string(code));
            const auto end = std::chrono::steady_clock::now();
            longest = std::max(longest, std::chrono::duration<double>(end - begin).count());
            if (events.size() > 1)
                writing = std::chrono::duration<double>(events.back() - events.front()).count();
        }
        longestWriting = std::max(longestWriting, writing);
        eventsPerSave = std::max(eventsPerSave, events.size());
        const Snapshot after = Take(run);
        if (before == after)
            ++c.unchangedVariants;
        c.writtenThrough += WrittenThrough(victims, c.through, i);
        for (const std::string& link : Links(run)) {
            ++c.plantedLinksLeft;
            Note(c.stale, "run " + std::to_string(i) + ": planted link left: " + link);
        }

        // The kill: four in five are aimed into the writing, after a random one of the save's
        // file events but the last two (the settings file, small, comes last) and a random part
        // of a quarter of the mean time between two; one in five falls anywhere in the run.
        Prepare(pristine, run, i, victims);
        const bool aim = i % 5 != 4 && events.size() > 1;
        pid_t pid = 0;
        {
            WriteWatch watch(run);
            pid = Start(o, run, i);
            if (aim) {
                ++c.aimed;
                const std::size_t last = events.size() > 2 ? events.size() - 2 : 1;
                const std::size_t after =
                    std::uniform_int_distribution<std::size_t>(1, last)(random);
                const double gap = writing / static_cast<double>(events.size() - 1);
                if (watch.WaitForWrites(pid, after))
                    SleepFor(std::uniform_real_distribution<double>(0, gap / 4)(random));
            } else {
                SleepFor(std::uniform_real_distribution<double>(0, longest)(random));
            }
        }
        const bool killed = kill(pid, SIGKILL) == 0;
        const int code = Wait(pid);
        ++c.kills;
        if (!killed || code != 128 + SIGKILL)
            ++c.endedBeforeKill;

        const Snapshot now = Take(run);
        std::set<std::string> names;
        for (const auto* snap : {&before, &after, &now}) {
            for (const auto& [name, bytes] : *snap)
                names.insert(name);
        }
        // Old and new here count the save's files; the backups the reading makes first do
        // not tell whether the save had begun.
        bool anyOld = false, anyNew = false, leftTemporary = false;
        for (const std::string& name : names) {
            const auto o1 = before.find(name), n1 = after.find(name), k = now.find(name);
            if (k == now.end()) {
                if (o1 != before.end() && n1 != after.end()) {
                    ++c.filesMissing;
                    Note(c.missing, "run " + std::to_string(i) + ": " + name);
                }
                continue;
            }
            if (o1 == before.end() && n1 == after.end()) {
                // Neither before nor after a complete run: a file the write was making.
                if (IsTempName(name) || IsWorkName(name)) {
                    ++c.tempLeftByKill;
                    leftTemporary = leftTemporary || !IsBackupName(name);
                } else {
                    Note(c.torn, "run " + std::to_string(i) + ": unexpected file " + name);
                }
                continue;
            }
            const bool isOld = o1 != before.end() && k->second == o1->second;
            const bool isNew = n1 != after.end() && k->second == n1->second;
            if (isOld && isNew)
                continue;  // a file the resave does not change
            const bool counts = !IsBackupName(name);
            if (isOld) {
                ++c.filesOld;
                anyOld = anyOld || counts;
            } else if (isNew) {
                ++c.filesNew;
                anyNew = anyNew || counts;
            } else {
                ++c.filesTorn;
                Note(c.torn, "run " + std::to_string(i) + ": " + name + " (" +
                                 std::to_string(k->second.size()) + " bytes)");
            }
        }
        if (anyOld && anyNew)
            ++c.mixed;
        else if (anyNew)
            ++c.allNew;
        else
            ++c.allOld;
        // Landed while files were being written: some of the save's files already new and
        // others still old, or a temporary or work file of the save left behind.
        if ((anyOld && anyNew) || leftTemporary)
            ++c.landedWhileWriting;
        c.writtenThrough += WrittenThrough(victims, c.through, i);

        // The next save runs through and cleans up after the killed one.
        if (RunToEnd(o, run, i) != 0)
            ++c.recoveryFailed;
        const Snapshot recovered = Take(run);
        bool stale = false;
        for (const auto& [name, bytes] : recovered) {
            if (IsTempName(name) || IsWorkName(name)) {
                stale = true;
                Note(c.stale, "run " + std::to_string(i) + ": " + name);
            }
        }
        c.staleAfterRecovery += stale ? 1 : 0;
        if (recovered != after)
            ++c.recoveredDiffers;
        c.writtenThrough += WrittenThrough(victims, c.through, i);
    }

    // Temporary and work files that an earlier kill left beside the files a resave writes,
    // including files it may leave unchanged.
    Prepare(pristine, run, 0, victims);
    std::vector<std::string> planted = WorkAndTemporaryNames(run);
    planted.erase(std::remove(planted.begin(), planted.end(), std::string(kLockFile)),
                  planted.end());
    for (const std::string& name : planted) {
        std::error_code ec;
        stdfs::remove(run / name, ec);
        WriteBytes(run / name, "half a file");
    }
    const int plantedCode = RunToEnd(o, run, 0);
    int plantedLeft = 0;
    std::string plantedExample;
    for (const std::string& name : planted) {
        if (stdfs::exists(run / name)) {
            ++plantedLeft;
            if (plantedExample.empty())
                plantedExample = name;
        }
    }

    const int quarter = (c.kills + 3) / 4;
    std::printf(
        "crash test: %d runs of a kdr set that writes every file, killed with SIGKILL (seed %u)\n",
        o.runs, o.seed);
    std::printf("  installation: %s, %d rows added to the roster, %zu files and kdr.ini\n",
                o.engine.c_str(), o.extraChars, Take(pristine).size());
    std::printf("  longest complete run: %.1f ms, of which writing: %.1f ms\n", longest * 1000,
                longestWriting * 1000);
    std::printf(
        "  file events of a complete save (temporary or work file made, file renamed): "
        "%zu\n",
        eventsPerSave);
    std::printf("  kills: %d (%d aimed into the writing, %d ended before the signal)\n", c.kills,
                c.aimed, c.endedBeforeKill);
    std::printf("  kills that landed while files were being written: %d (at least %d needed)\n",
                c.landedWhileWriting, quarter);
    std::printf("  after the kill: all old %d, all new %d, mixed old and new %d\n", c.allOld,
                c.allNew, c.mixed);
    std::printf("  changed files: old %ld, new %ld, torn %ld, missing %ld\n", c.filesOld,
                c.filesNew, c.filesTorn, c.filesMissing);
    std::printf("  temporary or work files left by a kill: %d\n", c.tempLeftByKill);
    std::printf(
        "  next save: failed %d, stale temporary or work files left %d, "
        "result differs from a complete run %d\n",
        c.recoveryFailed, c.staleAfterRecovery, c.recoveredDiffers);
    std::printf("  planted stale files left by a save: %d of %zu%s%s (exit %d)\n", plantedLeft,
                planted.size(), plantedExample.empty() ? "" : ", e.g. ", plantedExample.c_str(),
                plantedCode);
    std::printf(
        "  links planted at %zu work and temporary names in every run: written through %d, "
        "left after a complete save %d\n",
        WorkAndTemporaryNames(pristine).size(), c.writtenThrough, c.plantedLinksLeft);
    if (c.unchangedVariants > 0)
        std::printf("  warning: %d runs had nothing to write\n", c.unchangedVariants);
    for (const auto* list : {&c.torn, &c.missing, &c.stale, &c.through}) {
        for (const std::string& line : *list)
            std::printf("    %s\n", line.c_str());
    }

    if (!o.keep) {
        std::error_code ec;
        stdfs::remove_all(scratch, ec);
    } else {
        std::printf("  scratch folder kept: %s\n", scratch.c_str());
    }
    const bool sound = c.filesTorn == 0 && c.filesMissing == 0 && c.torn.empty() &&
                       c.recoveryFailed == 0 && c.staleAfterRecovery == 0 && plantedLeft == 0 &&
                       c.writtenThrough == 0 && c.plantedLinksLeft == 0 &&
                       c.unchangedVariants == 0 && c.landedWhileWriting >= quarter;
    if (c.landedWhileWriting < quarter)
        std::printf("  too few kills landed while files were being written\n");
    return sound ? 0 : 1;
}
