#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "roster/own_name.h"

namespace kdr {

// The own names of the roster's characters and stages for the windows: read off the interface
// thread on first request, kept for the whole program, and read again after a Revalidate
// (a reload) while the name read before stays shown. Arrived tells the windows to paint again
// once names have come (once for a burst of them).
class OwnNameLoader : public QObject {
    Q_OBJECT

public:
    static OwnNameLoader& Shared();
    ~OwnNameLoader() override;

    // The name when it was read before; else nothing, and its reading starts. Never touches
    // the disk on this thread.
    std::optional<OwnName> Request(const std::string& mugenPath, const CharRow& row);
    std::optional<OwnName> Request(const std::string& mugenPath, const StageRow& row);
    void Revalidate() { ++m_generation; }
    // Waits until every reading that was started has ended (tests and benchmarks).
    void WaitForDone();

signals:
    void Arrived();

private:
    OwnNameLoader();
    struct Held {
        std::optional<OwnName> name;
        unsigned generation = 0;
        bool reading = false;
    };
    template <typename Row>
    std::optional<OwnName> Get(const std::string& mugenPath, const Row& row, char table);
    void Read();

    QThreadPool m_pool;
    std::mutex m_mutex;
    std::unordered_map<std::string, Held> m_names;
    std::atomic<unsigned> m_generation{1};
    std::atomic<bool> m_posted{false};
};

}  // namespace kdr
