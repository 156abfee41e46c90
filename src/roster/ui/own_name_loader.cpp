/*
 * Answers name requests from a map kept under a mutex and reads outdated entries on a one-thread
 * pool. An entry is current when its generation equals the loader's, and its reading flag keeps a
 * second task from starting for the same key. A reading that changes a name ends in Read, which
 * queues Arrived for the loader's own thread.
 */
#include "roster/ui/own_name_loader.h"

#include <type_traits>

namespace kdr {

OwnNameLoader& OwnNameLoader::Shared() {
    static OwnNameLoader loader;
    return loader;
}

OwnNameLoader::OwnNameLoader() {
    // A .def's [Info] is a small read: one thread keeps up with the grid.
    m_pool.setMaxThreadCount(1);
}

OwnNameLoader::~OwnNameLoader() {
    // Names not read yet are not wanted any more: the program is ending.
    m_pool.clear();
    m_pool.waitForDone();
}

std::optional<OwnName> OwnNameLoader::Request(const std::string& mugenPath, const CharRow& row) {
    return Get(mugenPath, row, 'c');
}

std::optional<OwnName> OwnNameLoader::Request(const std::string& mugenPath, const StageRow& row) {
    return Get(mugenPath, row, 's');
}

template <typename Row>
std::optional<OwnName> OwnNameLoader::Get(const std::string& mugenPath, const Row& row,
                                          char table) {
    // Noted before the reading starts: if Revalidate raises 1 to 2 meanwhile, the entry is stored
    // with 1 and the next Request reads it again.
    const unsigned generation = m_generation;
    std::string key = std::string(1, table) + mugenPath + '\n' + row.def;
    std::optional<OwnName> shown;
    {
        std::lock_guard lock(m_mutex);
        Held& held = m_names[key];
        shown = held.name;
        if (held.generation == generation || held.reading)
            return shown;
        held.reading = true;
    }
    Row copy;
    copy.def = row.def;
    m_pool.start([this, mugenPath, copy, key = std::move(key), generation] {
        std::optional<OwnName> name;
        if constexpr (std::is_same_v<Row, CharRow>)
            name = CharOwnName(mugenPath, copy);
        else
            name = StageOwnName(mugenPath, copy);
        bool changed = false;
        {
            std::lock_guard lock(m_mutex);
            Held& held = m_names[key];
            changed = held.name != name;
            held.name = std::move(name);
            held.generation = generation;
            held.reading = false;
        }
        if (changed)
            Read();
    });
    return shown;
}

void OwnNameLoader::WaitForDone() {
    m_pool.waitForDone();
}

void OwnNameLoader::Read() {
    if (m_posted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before Arrived goes out, so a name that comes while the windows respond
            // queues a new signal.
            m_posted = false;
            emit Arrived();
        },
        Qt::QueuedConnection);
}

}  // namespace kdr
