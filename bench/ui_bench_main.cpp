// kdr_ui_bench: the desktop program's start-up and its roster grid on generated installations
// of 5,000 and 20,000 characters, on Qt's offscreen platform unless another one is set. The
// start of the whole program to its first drawn window, and its memory, are measured from
// outside by kdr_start_bench.

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/grid_tools.h"
#include "app/ui/main_window.h"
#include "app/ui/undo_hub.h"
#include "app/workspace.h"
#include "bench/bench_report.h"
#include "bench/bench_support.h"
#include "health/ui/health_view.h"
#include "motif/motif_model.h"
#include "motif/ui/msystem_window.h"
#include "motif/ui/preview_window.h"
#include "platform/silent_desktop.h"
#include "portrait/ui/portrait_view.h"
#include "roster/char_table.h"
#include "roster/ui/chars_window.h"
#include "ui/locale_collation.h"
#include "ui/spin_edit.h"

namespace kdr::bench {
namespace {

// A main window up and drawn once, as the user first sees it: every window created, the
// start-up sequence of the first showing run (settings, screenpacks, ReloadAll, the models
// shown), the whole window rendered.
std::unique_ptr<TfMain> StartMain(Workspace& ws, Desktop& desktop, const Installation& in) {
    auto main = std::make_unique<TfMain>(ws, desktop, in.Folder());
    main->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(main->grab());
    return main;
}

// From the construction of TfMain to its first drawn window, against reading the four files'
// bytes once; the limit is 300 ms.
void BM_TfMainStartup(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    std::vector<std::string> files;
    for (const std::string& f : EngineFiles()) {
        files.push_back(in.File(f));
    }
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<TfMain> main;
    SilentDesktop desktop;
    Paired(
        state,
        [&] {
            for (const std::string& f : files) {
                benchmark::DoNotOptimize(ReadBytes(f));
            }
        },
        [&] { main = StartMain(*ws, desktop, in); },
        [&] {
            main.reset();
            ws = std::make_unique<Workspace>();
        });
    main.reset();
    state.counters["limit_ms"] = 300;
}

// The characters grid scrolled and stepped through from top to bottom, one selection a step,
// each step drawn: the longest step is held to one frame, 16 ms.
void BM_RosterGridSteps(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    Workspace ws;
    SilentDesktop desktop;
    const std::unique_ptr<TfMain> main = StartMain(ws, desktop, in);
    main->btAbreCharsClick();
    auto* grid = main->findChild<QAbstractItemView*>("sgChars");
    if (!grid || !grid->model() || grid->model()->rowCount() < 2) {
        state.SkipWithError("the characters window has no sgChars grid with rows in this build");
        return;
    }
    const int rows = grid->model()->rowCount();
    std::vector<double> steps;
    int step = 0;
    for (auto _ : state) {
        const int row = static_cast<int>((static_cast<long long>(step++) * 97) % rows);
        const auto t0 = Clock::now();
        const QModelIndex index = grid->model()->index(row, 0);
        grid->setCurrentIndex(index);
        grid->scrollTo(index);
        grid->viewport()->repaint();
        QCoreApplication::processEvents();
        steps.push_back(Seconds(Clock::now() - t0));
        state.SetIterationTime(steps.back());
    }
    state.counters["op_ms"] = *std::max_element(steps.begin(), steps.end()) * 1e3;
    state.counters["median_ms"] = Median(steps) * 1e3;
    state.counters["rows"] = rows;
    state.counters["limit_ms"] = 16;
}

// The characters grid's first screen of portraits, from nothing decoded to every visible row's
// portrait painted: the paint asks for them, the decodings run off the interface thread, the
// grid paints again as they arrive. Held to 200 ms.
void BM_GridFirstPortraits(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    Workspace ws;
    SilentDesktop desktop;
    const std::unique_ptr<TfMain> main = StartMain(ws, desktop, in);
    main->btAbreCharsClick();
    QAbstractItemView* grid = main->fChars->sgChars;
    PortraitLoader& loader = PortraitLoader::Shared();
    std::vector<double> times;
    for (auto _ : state) {
        loader.WaitForDone();
        loader.Cache().Clear();
        const auto t0 = Clock::now();
        grid->viewport()->repaint();
        loader.WaitForDone();
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
        times.push_back(Seconds(Clock::now() - t0));
        state.SetIterationTime(times.back());
    }
    state.counters["op_ms"] = Median(times) * 1e3;
    state.counters["limit_ms"] = 200;
}

// The select preview drawn again with a portrait in each of its 22 × 31 cells and the two
// faces, the portraits in the cache (as at every drag step after the first drawing). Held to
// 100 ms.
void BM_SelectPreviewPortraits(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    Workspace ws;
    SilentDesktop desktop;
    const std::unique_ptr<TfMain> main = StartMain(ws, desktop, in);
    main->fMSystem->btPreviewSelect->click();
    PortraitLoader::Shared().WaitForDone();
    QCoreApplication::processEvents();
    TfPreview* preview = main->fPreview;
    const std::size_t drawn =
        LayoutSelectPortraits(ws.motif, ws.roster.chars, preview->State().zoom).size();
    // Argument 1: the files looked at again first, as at the first drawing after the preview
    // opens.
    const bool look = state.range(1) != 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (look)
            PortraitLoader::Shared().Revalidate();
        preview->DrawSelect();
        times.push_back(Seconds(Clock::now() - t0));
        state.SetIterationTime(times.back());
    }
    state.counters["op_ms"] = Median(times) * 1e3;
    state.counters["portraits"] = static_cast<double>(drawn);
    if (!look)
        state.counters["limit_ms"] = 100;
}

// The kernel's peak resident set since the last reset, and the resident set now, in bytes.
std::uint64_t StatusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stoull(line.substr(std::string(field).size())) * 1024;
    }
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The main window with the select preview's grid made 31 columns wide and `rows` rows tall,
// as a user types it into the layout fields.
struct HugeGrid {
    HugeGrid(const Installation& in, int rows) : main(StartMain(ws, desktop, in)) {
        motif = main->fMSystem;
        preview = main->fPreview;
        motif->SetPreviewField(&MotifModel::previewColumns, "31");
        motif->SetPreviewField(&MotifModel::previewRows, std::to_string(rows));
        QCoreApplication::processEvents();
    }
    Workspace ws;
    SilentDesktop desktop;
    std::unique_ptr<TfMain> main;
    TfMSystem* motif = nullptr;
    TfPreview* preview = nullptr;
};

// The select preview opened on a grid of 31 columns and 20,000 or 100,000 rows, nothing
// decoded: drawn with its boxes, the engine's picture of the screen and the portraits of the
// cells on screen asked for (they are decoded off the interface thread and not waited for).
// Held to 150 ms; the peak of memory the opening takes is held to 64 MB.
void BM_PreviewHugeGridOpen(benchmark::State& state) {
    HugeGrid grid(Installation::For(5000), static_cast<int>(state.range(0)));
    PortraitLoader& loader = PortraitLoader::Shared();
    std::vector<double> peaks;
    Timed(
        state,
        [&] {
            grid.preview->close();
            loader.WaitForDone();
            QCoreApplication::processEvents();
            loader.Cache().Clear();
            ResetPeak();
        },
        [&] {
            const std::uint64_t before = StatusBytes("VmRSS:");
            grid.motif->btPreviewSelect->click();
            QCoreApplication::processEvents();
            // The kernel counts each thread's pages apart and sums them late: the figures may
            // disagree by a little either way.
            const double peak =
                static_cast<double>(StatusBytes("VmHWM:")) - static_cast<double>(before);
            peaks.push_back(std::max(0.0, peak) / (1 << 20));
        },
        150);
    loader.WaitForDone();
    state.counters["peak_MB"] = *std::max_element(peaks.begin(), peaks.end());
    state.counters["limit_MB"] = 64;
}

// A keystroke in a layout field of the select preview (the grid's x position) on a grid of
// 31 columns and 20,000 or 100,000 rows, the preview open and its portraits decoded: the field
// set, the motif's key following it, the preview drawn again. Held to one frame, 16 ms.
void BM_PreviewHugeGridKeystroke(benchmark::State& state) {
    HugeGrid grid(Installation::For(5000), static_cast<int>(state.range(0)));
    grid.motif->btPreviewSelect->click();
    PortraitLoader::Shared().WaitForDone();
    QCoreApplication::processEvents();
    SpinEdit* field = grid.motif->edPrevIconPosX;
    bool typed = true;
    Timed(
        state,
        [&] {
            field->SetText("1");
            field->setFocus();
            QCoreApplication::processEvents();
        },
        [&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
            QApplication::sendEvent(field, &down);
            QApplication::sendEvent(field, &up);
            typed = typed && grid.ws.motif.previewPosX != "1";
        },
        16);
    if (!typed)
        state.SkipWithError("the keystroke did not reach the field");
}

// The characters window's sort, lock off and on, through the collation the window sorts with:
// the user's locale, without regard to case. A one-off action, held to 50 ms; the copy of the
// table before each sort is not timed, and the sort meets the table out of the caches.
void BM_SortRows(benchmark::State& state) {
    const Installation& in = Installation::For(static_cast<int>(state.range(0)));
    const bool lock = state.range(1) != 0;
    const CharTable table = ReadRoster(in).roster.chars;
    const Collation collate = LocaleCollation();
    CharTable work;
    std::size_t s = 0;
    Timed(
        state,
        [&] {
            work = table;
            s = 0;
            EvictCaches();
        },
        [&] { SortRows(work, s, lock, collate); }, 50);
}

// The events that follow a user's action (the undo step's timers among them) handled.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Tells whether a widget painted since the last call: an action's events, once handled, have
// drawn what they changed, and a widget that did not paint is drawn once more so that the
// figure holds a drawing of it either way, and never two.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    void DrawnOnce() {
        if (!m_painted)
            m_widget->repaint();
        m_painted = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_widget;
    bool m_painted = false;
};

// A press and release of the mouse on the button, through the application's event filters as
// a user's click goes.
void PressButton(QPushButton* button) {
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global(button->mapToGlobal(at.toPoint()));
    QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(button, &down);
    QApplication::sendEvent(button, &up);
}

// The main window started on an installation, with the characters window shown.
struct CharsShown {
    explicit CharsShown(const Installation& in) : main(StartMain(ws, desktop, in)) {
        main->btAbreCharsClick();
        QCoreApplication::processEvents();
        grid = main->fChars->sgChars;
    }
    Workspace ws;
    SilentDesktop desktop;
    std::unique_ptr<TfMain> main;
    QAbstractItemView* grid = nullptr;
};

// Before a timed action: the whole health check after the start and the portraits' decoding,
// which run beside the window, ended, their events handled and the widget drawn.
void Quiet(TfMain& main, PaintWatch& drawn) {
    main.Health()->WaitForDone();
    PortraitLoader::Shared().WaitForDone();
    Settle();
    drawn.DrawnOnce();
}

// A button of the characters window as the user presses it, on the whole program: the
// operation, the grid shown again and drawn, the health marks updated, and the undo step
// taken, until the event loop is idle again. Operation 0: the sort; 1: a row added at
// row 1 (a space without the lock; under the lock, whose space button is disabled, a random
// cell); 2: row 1 deleted; 3: the row in the middle moved up. The second argument is the lock
// of the spaces, off or on. Each press is undone afterwards, untimed, so that every press
// meets the table as read. A one-off action, held to 50 ms.
void BM_RosterButtonWithStep(benchmark::State& state) {
    CharsShown shown(Installation::For(static_cast<int>(state.range(0))));
    TfMain* main = shown.main.get();
    QAbstractItemView* grid = shown.grid;
    TfChars* chars = main->fChars;
    const int operation = static_cast<int>(state.range(1));
    const bool lock = state.range(2) != 0;
    QPushButton* button = operation == 0   ? chars->btSort
                          : operation == 1 ? (lock ? chars->btAddRandom : chars->btAddSpace)
                          : operation == 2 ? chars->btDelete
                                           : chars->btUP;
    const int row = operation == 3 ? static_cast<int>(state.range(0)) / 2 : 1;
    if (chars->ckTrava->isChecked() != lock)
        chars->ckTrava->click();
    Settle();
    if (!button->isEnabled()) {
        state.SkipWithError("the button to press is disabled");
        return;
    }
    PaintWatch drawn(grid->viewport());
    auto press = [&] {
        PressButton(button);
        Settle();
        drawn.DrawnOnce();
    };
    Timed(
        state,
        [&] {
            if (main->History()->Stack()->canUndo()) {
                main->History()->Undo();
                Settle();
            }
            grid->setCurrentIndex(grid->model()->index(row, 0));
            Settle();
            Quiet(*main, drawn);
        },
        press, 50);
}

// A keystroke in the find field of the characters grid, as the user types it: the whole
// table searched for a text no row holds, the field marked and drawn, the undo history told.
// The field is given its text again, untimed, before each key. Held to one frame, 16 ms.
void BM_FindKeystrokeTyped(benchmark::State& state) {
    CharsShown shown(Installation::For(static_cast<int>(state.range(0))));
    TfMain* main = shown.main.get();
    QAbstractItemView* grid = shown.grid;
    QLineEdit* field = main->CharsTools()->FindField();
    if (field == nullptr) {
        state.SkipWithError("the characters grid has no find field");
        return;
    }
    // Ctrl+F, as the user opens the find.
    QKeyEvent find(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, "f");
    QApplication::sendEvent(grid, &find);
    Settle();
    PaintWatch drawn(field);
    Timed(
        state,
        [&] {
            field->setText(QString::fromLatin1("zz\xE9q"));
            field->setFocus();
            grid->setCurrentIndex(grid->model()->index(1, 0));
            Quiet(*main, drawn);
        },
        [&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
            QApplication::sendEvent(field, &down);
            QApplication::sendEvent(field, &up);
            Settle();
            drawn.DrawnOnce();
        },
        16);
}

BENCHMARK(BM_PreviewHugeGridOpen)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PreviewHugeGridKeystroke)
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_SortRows)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_RosterButtonWithStep)
    ->ArgsProduct({{5000, 20000}, {0, 1, 2, 3}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_FindKeystrokeTyped)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_TfMainStartup)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_RosterGridSteps)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_GridFirstPortraits)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_SelectPreviewPortraits)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace kdr::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kdr::bench::RunBenchmarks(argc, argv);
}
