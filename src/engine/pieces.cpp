#include "engine/pieces.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <vector>

namespace kdr {

namespace {

// One call of RunPieces: its pieces are taken one at a time by the caller and by any worker
// that is free, until none is left.
struct Job {
    const std::function<void(std::size_t)>* work;
    std::size_t count;
    std::size_t next = 0;   // the next piece to take
    std::size_t users = 0;  // workers running pieces of it
};

class Workers {
public:
    static Workers& Shared() {
        static Workers workers;
        return workers;
    }

    ~Workers() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void Run(std::size_t count, const std::function<void(std::size_t)>& work) {
        Job job{&work, count};
        std::unique_lock<std::mutex> lock(m_mutex);
        Start(std::min<std::size_t>(count - 1, kMostWorkers));
        m_jobs.push_back(&job);
        m_wake.notify_all();
        // The caller takes pieces as the workers do; once none is left, the job leaves the
        // queue and the caller waits for the workers still running pieces of it.
        RunPiecesOf(job, lock);
        std::erase(m_jobs, &job);
        m_done.wait(lock, [&] { return job.users == 0; });
    }

private:
    static constexpr std::size_t kMostWorkers = 7;

    // Workers are started when first needed; a thread the system refuses is done without.
    void Start(std::size_t wanted) {
        while (m_threads.size() < wanted && !m_refused) {
            try {
                m_threads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                m_refused = true;
            }
        }
    }

    // Runs pieces of `job` until none is left; `lock` is held between the pieces only.
    static void RunPiecesOf(Job& job, std::unique_lock<std::mutex>& lock) noexcept {
        while (job.next < job.count) {
            const std::size_t piece = job.next++;
            lock.unlock();
            (*job.work)(piece);
            lock.lock();
        }
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || Waiting() != nullptr; });
            if (m_stop)
                return;
            Job& job = *Waiting();
            ++job.users;
            RunPiecesOf(job, lock);
            if (--job.users == 0)
                m_done.notify_all();
        }
    }

    // The first job with a piece not taken yet.
    Job* Waiting() const {
        for (Job* job : m_jobs) {
            if (job->next < job->count)
                return job;
        }
        return nullptr;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;  // a job came, or the program ends
    std::condition_variable m_done;  // a worker left a job
    std::deque<Job*> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stop = false;
    bool m_refused = false;
};

}  // namespace

void RunPieces(std::size_t count, const std::function<void(std::size_t)>& work) {
    if (count == 1)
        work(0);
    else if (count > 1)
        Workers::Shared().Run(count, work);
}

}  // namespace kdr
