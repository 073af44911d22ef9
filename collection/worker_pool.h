#pragma once
// Worker threads kept for the whole process, each running one job after another, and the one way
// their callers and they wait for each other. Internal to the collection library.
//
//   WorkerPool pool;
//   pool.Start(4, [] { return std::make_unique<MyWorker>(); }); // made on each worker's thread
//   pool.Begin();    // every worker runs MyWorker::Run() once; what it reads is stored before
//   pool.WaitIdle(); // until every worker has returned from it
//
// Waiting: a thread checks the value it waits on for a while (about 0.3 ms with four cores or
// more, where a wake-up costs more than the wait; a few microseconds with fewer, where checking
// would take the core the thread waited on needs), then sleeps on it. It sleeps on the atomic
// itself (std::atomic::wait, woken by notify_all), or, where the wait has a time-out, on the
// same word through a futex (woken by FutexWake): std::atomic::wait has no time-out, and a
// word is only ever waited on one of the two ways.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace collection::detail {

/// The cores this process may run on (fewer than the machine has when it is pinned to some).
unsigned UsableCores();

/// Checks `done()` for the while a waiting thread checks before it sleeps; whether it held.
template <class Done> bool CheckAWhile(Done&& done);

/// Waits until `value` is no longer `old`: checks for a while, then sleeps on it. Returns what
/// it holds then.
template <class T> T WaitChange(const std::atomic<T>& value, T old) {
    T now = old;
    if (CheckAWhile([&] { return (now = value.load(std::memory_order_acquire)) != old; })) {
        return now;
    }
    value.wait(old, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

/// Sleeps while `word` holds `old`, for `timeout` at most, or until FutexWake(word).
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t old, std::chrono::nanoseconds timeout);
void FutexWake(std::atomic<std::uint32_t>& word);

/// Threads that run a job each time Begin is called, until Stop.
class WorkerPool {
  public:
    /// What one thread does: made on that thread, it runs each job begun.
    class Worker {
      public:
        virtual ~Worker() = default;
        virtual void Run() = 0;
    };
    using MakeWorker = std::function<std::unique_ptr<Worker>()>;

    WorkerPool() = default;
    ~WorkerPool() { Stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Starts `workers` threads (fewer when the system gives no more). Each has a descriptor
    /// table of its own holding only the standard streams (where the kernel allows it; not
    /// under ThreadSanitizer, see worker_pool.cpp), so that its opens and closes take no lock
    /// the other threads contend for and no other descriptor of the process stays open in it.
    void Start(unsigned workers, MakeWorker make);
    /// Ends every thread, once it is done with the job at hand.
    void Stop();
    std::size_t Size() const { return m_threads.size(); }

    /// Has every worker run one job. What the job reads, stored before this call, is seen by
    /// every worker (the generation's release and acquire).
    void Begin();
    /// Waits until every worker is done with the last job begun.
    void WaitIdle();

  private:
    void Main(std::uint32_t seen);

    std::vector<std::thread> m_threads;
    MakeWorker m_make;
    std::atomic<std::uint32_t> m_generation{0}; // one more for each job begun and for Stop
    std::atomic<bool> m_quit{false};
    std::atomic<unsigned> m_active{0}; // workers not yet done with the job at hand
};

/// How often a waiting thread checks before it sleeps, and the pause between two checks.
unsigned Spins();
void Pause();

template <class Done> bool CheckAWhile(Done&& done) {
    const unsigned spins = Spins();
    for (unsigned spin = 0; spin < spins; ++spin) {
        if (done()) {
            return true;
        }
        Pause();
    }
    return false;
}

} // namespace collection::detail
