#include "collection/worker_pool.h"

#include <climits>
#include <ctime>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <linux/close_range.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace collection::detail {

namespace {

// ThreadSanitizer follows descriptors by their numbers as if the process had one table, and
// would take a worker's descriptor 4 and the window thread's for one: under it the workers share
// the process's table. What it then cannot check, the threads' own tables, the resources test
// checks in every build (it counts the descriptors of every thread's table after the searches),
// and AddressSanitizer runs the workers with tables of their own.
#if defined(__SANITIZE_THREAD__)
constexpr bool kOwnDescriptorTables = false;
#else
constexpr bool kOwnDescriptorTables = true;
#endif

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

} // namespace

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::thread::hardware_concurrency();
}

unsigned Spins() {
    static const unsigned spins = UsableCores() >= 4 ? 16384 : 256;
    return spins;
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t old, std::chrono::nanoseconds timeout) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    timespec relative{};
    relative.tv_sec = static_cast<time_t>(seconds.count());
    relative.tv_nsec = static_cast<long>((timeout - seconds).count());
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, old, &relative, nullptr, 0);
}

void FutexWake(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void WorkerPool::Start(unsigned workers, MakeWorker make) {
    m_make = std::move(make);
    m_quit.store(false, std::memory_order_relaxed);
    // A worker waits for the jobs begun after this point, however late it starts running.
    const std::uint32_t generation = m_generation.load(std::memory_order_relaxed);
    for (unsigned w = 0; w < workers; ++w) {
        try {
            m_threads.emplace_back([this, generation] { Main(generation); });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: the jobs make do with those there are
        }
    }
}

void WorkerPool::Stop() {
    m_quit.store(true, std::memory_order_release);
    m_generation.fetch_add(1, std::memory_order_release);
    m_generation.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

void WorkerPool::Begin() {
    m_active.store(static_cast<unsigned>(m_threads.size()), std::memory_order_relaxed);
    m_generation.fetch_add(1, std::memory_order_release);
    m_generation.notify_all();
}

void WorkerPool::WaitIdle() {
    for (unsigned a = m_active.load(std::memory_order_acquire); a != 0;) {
        a = WaitChange(m_active, a);
    }
}

void WorkerPool::Main(std::uint32_t seen) {
    // The process's other descriptors are not in the worker's own table, so none is kept open
    // by a worker. Kernels without this keep the one shared table.
    if (kOwnDescriptorTables) {
        ::close_range(3, ~0u, CLOSE_RANGE_UNSHARE);
    }
    const std::unique_ptr<Worker> worker = m_make();
    for (;;) {
        for (std::uint32_t g = m_generation.load(std::memory_order_acquire); g == seen;) {
            g = WaitChange(m_generation, g);
        }
        seen = m_generation.load(std::memory_order_acquire);
        if (m_quit.load(std::memory_order_acquire)) {
            return;
        }
        worker->Run();
        if (m_active.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            m_active.notify_all();
        }
    }
}

} // namespace collection::detail
