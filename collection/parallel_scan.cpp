#include "collection/parallel_scan.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/uring_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <linux/close_range.h>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace collection::detail {

namespace {

constexpr unsigned kMaxDefaultWorkers = 8;
// ThreadSanitizer follows descriptors by their numbers as if the process had one table, and
// would take a worker's descriptor 4 and the window thread's for one: under it the workers share
// the process's table.
#if defined(__SANITIZE_THREAD__)
constexpr bool kOwnDescriptorTables = false;
#else
constexpr bool kOwnDescriptorTables = true;
#endif
// What a worker keeps of its buffers between searches; a larger twin's buffer goes back.
constexpr std::size_t kKeptBufferBytes = 16u << 20;

std::mutex g_optionsMutex;
ScanOptions g_options;

/// The cores this process may run on (fewer than the machine has when it is pinned to some).
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::thread::hardware_concurrency();
}

unsigned WorkersFor(const ScanOptions& options) {
    if (options.io == ScanOptions::Io::Serial) {
        return 0;
    }
    if (options.workers != 0) {
        return options.workers;
    }
    return std::clamp(UsableCores(), 1u, kMaxDefaultWorkers);
}

/// pathDados + page path + ".txt", with "\" as "/".
void BuildTwinPath(std::string& out, std::string_view pathDados, std::string_view pagePath) {
    out.assign(pathDados);
    out.append(pagePath);
    out.append(".txt");
    std::replace(out.begin(), out.end(), '\\', '/');
}

// The first chunks are smaller, so the caller gets its first outcomes soon and a scan the
// second edition's cap ends early reads little past it: each round of as many chunks as there
// are workers doubles their size, from kFirstChunk up to the chunk the options give.
constexpr std::size_t kFirstChunk = 4;
// How long a waiting thread checks again before it sleeps: about 0.3 ms here with four cores or
// more, where a wake-up costs more than reading a chunk; a few microseconds with fewer, where
// the checking would take the core a worker needs.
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

/// Waits until `value` is no longer `old`: checks for a while, then sleeps on it.
template <class T> T WaitChange(const std::atomic<T>& value, T old) {
    for (unsigned spin = 0; spin < Spins(); ++spin) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) {
            return now;
        }
        Pause();
    }
    value.wait(old, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

/// Sleeps while `word` holds `old`, for `timeout` at most (or until woken by FutexWake).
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

/// Buffers of one reader of twins, kept from article to article and search to search.
struct ReaderBuffers {
    std::string path;
    GrowingBuffer raw;
    GrowingBuffer normalised;
    BlockBuffers blocks;

    void Trim() {
        raw.Trim(kKeptBufferBytes);
        normalised.Trim(kKeptBufferBytes);
        blocks.block.Trim(kKeptBufferBytes);
        if (blocks.text.capacity() > kKeptBufferBytes) {
            std::string().swap(blocks.text);
        }
    }
};

/// The blocks of an open twin, up to the size taken when it was opened. Once `stop` is set
/// (the scan is over, and the outcome will not be taken) it reads no more.
class FileBlocks final : public TwinBlocks {
  public:
    FileBlocks(InputFile& file, const std::atomic<bool>* stop) : m_file(file), m_left(file.Size()), m_stop(stop) {}
    std::size_t Read(char* dst, std::size_t n) override {
        if (m_stop != nullptr && m_stop->load(std::memory_order_relaxed)) {
            return 0;
        }
        const std::size_t want = n < m_left ? n : m_left;
        const std::size_t got = m_file.Read(dst, want);
        m_left = got < want ? 0 : m_left - got; // a file that ends early has no more
        return got;
    }

  private:
    InputFile& m_file;
    std::size_t m_left;
    const std::atomic<bool>* m_stop;
};

/// Matches a twin already read into raw[0, n) and stores what it gave; never throws.
void MatchInto(TwinOutcome& outcome, const TwinMatcher& matcher, char* raw, std::size_t n, GrowingBuffer& normalised) {
    try {
        outcome.position = matcher.Match(raw, n, normalised, outcome.excerptLine);
        outcome.kind = TwinOutcome::Kind::Read;
    } catch (...) {
        outcome.kind = TwinOutcome::Kind::Failed;
        outcome.failure = std::current_exception();
    }
}

/// What the serial scan does for one twin: open without blocking, take only a regular file,
/// read it with plain system calls, whole or (when larger than `block`) block by block, match
/// it. Never throws. A worker passes its scan's `stop`, so that a large twin holds the end of
/// the scan back no longer than a block.
void ReadPlain(TwinOutcome& outcome, const TwinMatcher& matcher, std::string_view pathDados, std::string_view pagePath,
               std::size_t block, ReaderBuffers& buffers, const std::atomic<bool>* stop = nullptr) {
    outcome.position = 0;
    outcome.failure = nullptr;
    try {
        BuildTwinPath(buffers.path, pathDados, pagePath);
        InputFile file(buffers.path.c_str(), buffers.path);
        if (file.Size() > block) {
            FileBlocks blocks(file, stop);
            outcome.position = matcher.MatchBlocks(blocks, block, buffers.blocks, outcome.excerptLine);
            outcome.kind = TwinOutcome::Kind::Read;
            return;
        }
        char* raw = buffers.raw.Reserve(file.Size() + 2);
        const std::size_t n = file.Read(raw, file.Size());
        MatchInto(outcome, matcher, raw, n, buffers.normalised);
    } catch (const FileOpenError&) {
        outcome.kind = TwinOutcome::Kind::OpenFailed;
    } catch (...) {
        outcome.kind = TwinOutcome::Kind::Failed;
        outcome.failure = std::current_exception();
    }
}

/// A worker's own state, made on its thread and kept for its life.
struct WorkerState {
    ReaderBuffers buffers;
    std::unique_ptr<UringReader> ring;
    std::vector<UringReader::Item> items;
    GrowingBuffer arena;
    // A ring that failed, with the arena its reads may still reach: kept, never used again.
    std::unique_ptr<UringReader> failedRing;
    GrowingBuffer failedArena;

    void Idle() {
        if (ring) {
            ring->Drain();
        }
        buffers.Trim();
        arena.Trim(kKeptBufferBytes);
    }
};

} // namespace

/// The reader of TwinScan in Serial mode: the plain serial scan.
struct SerialReader {
    const LineList& paths;
    std::string_view pathDados;
    const TwinMatcher& matcher;
    void (*beforeArticle)(std::size_t);
    std::size_t twinBlock;
    ReaderBuffers buffers;
    TwinOutcome outcome;
};

/// The state one scan shares with the workers.
struct ScanJob {
    const LineList* paths = nullptr;
    std::string_view pathDados;
    const TwinMatcher* matcher = nullptr;
    void (*beforeArticle)(std::size_t) = nullptr;
    std::size_t twinBlock = 1; // larger twins are read block by block, the plain way
    std::size_t count = 0;
    std::size_t chunk = 1;                   // the size of every chunk after the first rounds
    std::size_t window = 1;                  // outcomes held ahead of the caller at most
    std::size_t minAhead = 1;                // what the workers may read ahead at first (the window grows from it)
    const std::size_t* rampStarts = nullptr; // the first articles of the smaller first chunks
    std::uint32_t rampChunks = 0;
    std::size_t rampEnd = 0; // where the chunks of full size begin
    std::uint32_t chunkCount = 0;
    TwinOutcome* slots = nullptr;               // window outcomes, article i at i % window
    std::atomic<std::uint32_t>* done = nullptr; // per chunk k at slot Start(k) % window: k + 1 once stored

    bool openFolder = false; // each worker opens pathDados once, for its ring

    std::atomic<std::uint32_t> nextChunk{0}; // the next chunk a worker claims
    std::atomic<std::uint32_t> consumed{0};  // articles the caller is done with
    std::atomic<bool> stop{false};
    std::atomic<bool> callerSleeps{false}; // the caller sleeps on a chunk's done flag: wake it
    // Workers now using what the caller owns (paths, pathDados, matcher, the hook). Once the
    // scan is stopped and this is 0, none of them will again: the caller may go on, while the
    // others finish the reads they have in flight into the pool's own memory.
    std::atomic<unsigned> usingCaller{0};

    /// Before a worker uses the caller's data; false (and nothing to leave) once stopped.
    bool EnterCaller() {
        usingCaller.fetch_add(1, std::memory_order_seq_cst);
        if (stop.load(std::memory_order_seq_cst)) {
            LeaveCaller();
            return false;
        }
        return true;
    }
    void LeaveCaller() {
        if (usingCaller.fetch_sub(1, std::memory_order_seq_cst) == 1) {
            usingCaller.notify_all();
        }
    }

    std::size_t Start(std::uint32_t k) const {
        return k < rampChunks ? rampStarts[k] : rampEnd + std::size_t{k - rampChunks} * chunk;
    }
    std::size_t End(std::uint32_t k) const { return std::min(count, Start(k + 1)); }
    std::uint32_t ChunkOf(std::size_t i) const {
        if (i >= rampEnd) {
            return rampChunks + static_cast<std::uint32_t>((i - rampEnd) / chunk);
        }
        const std::size_t* after = std::upper_bound(rampStarts, rampStarts + rampChunks, i);
        return static_cast<std::uint32_t>(after - rampStarts - 1);
    }
    /// How far past the caller the workers may read: more as the caller gets on.
    std::uint64_t Limit(std::uint64_t done) const {
        return done + std::min<std::uint64_t>(window, std::max<std::uint64_t>(minAhead, done));
    }
};

/// The worker threads, started on the first scan and kept until the process ends (or the
/// options ask for another number or kind of worker).
class ScanPool {
  public:
    static ScanPool& Instance() {
        static ScanPool pool;
        return pool;
    }
    ~ScanPool() { Stop(); }

    std::mutex& Turn() { return m_turn; }
    std::size_t Workers() const { return m_threads.size(); }

    /// Makes the workers match `options`; only between scans. Waits until the workers are done
    /// with the scan before, whose reads may still be in flight.
    void Configure(const ScanOptions& options) {
        WaitIdle();
        const unsigned workers = WorkersFor(options);
        const bool ring = options.io == ScanOptions::Io::Uring;
        const std::size_t chunk = std::max<std::size_t>(1, options.chunk);
        const std::size_t window = std::max<std::size_t>(1, options.window / chunk) * chunk;
        if (workers != m_threads.size() || ring != m_ring || chunk != m_chunk || !(options.ringFaults == m_faults)) {
            Stop();
            m_ring = ring;
            m_chunk = chunk;
            m_faults = options.ringFaults;
            Start(workers);
        }
        if (m_slots.size() != window) {
            m_slots = std::vector<TwinOutcome>(window);
            m_done.reset(new std::atomic<std::uint32_t>[window]);
        }
        // The smaller first chunks: a round per size, one chunk of it per worker.
        m_rampStarts.clear();
        const std::size_t round = std::max<std::size_t>(1, m_threads.size());
        std::size_t start = 0;
        for (std::size_t size = std::min(kFirstChunk, chunk); size < chunk; size *= 2) {
            for (std::size_t w = 0; w < round; ++w) {
                m_rampStarts.push_back(start);
                start += size;
            }
        }
        m_rampStarts.push_back(start); // where the full chunks begin
    }

    /// Waits until no worker is left with a scan.
    void WaitIdle() {
        for (unsigned a = m_active.load(std::memory_order_acquire); a != 0;) {
            a = WaitChange(m_active, a);
        }
    }

    /// The state of a new scan, the pool's own (the one before is dropped): workers may still
    /// be finishing with it after the caller has gone on. Only after Configure.
    ScanJob& NewJob() {
        m_job = nullptr;
        m_jobs = std::make_unique<ScanJob>();
        return *m_jobs;
    }

    /// Hands `job` to every worker. The job's slots and flags are the pool's own, reused.
    void Begin(ScanJob& job) {
        job.chunk = m_chunk;
        job.window = m_slots.size();
        job.minAhead = std::min(job.window, m_chunk * std::max<std::size_t>(1, m_threads.size()));
        job.rampStarts = m_rampStarts.data();
        job.rampChunks = static_cast<std::uint32_t>(m_rampStarts.size() - 1);
        job.rampEnd = m_rampStarts.back();
        if (job.count <= job.rampEnd) {
            job.chunkCount = job.ChunkOf(job.count - 1) + 1;
        } else {
            job.chunkCount =
                job.rampChunks + static_cast<std::uint32_t>((job.count - job.rampEnd + m_chunk - 1) / m_chunk);
        }
        job.slots = m_slots.data();
        job.done = m_done.get();
        for (std::size_t k = 0; k < job.window; ++k) {
            job.done[k].store(0, std::memory_order_relaxed);
        }
        m_job = &job;
        m_active.store(static_cast<unsigned>(m_threads.size()), std::memory_order_relaxed);
        m_generation.fetch_add(1, std::memory_order_release);
        m_generation.notify_all();
    }

    /// Stops the workers' part of `job` and waits until none of them uses the caller's data
    /// any more. Reads in flight finish on their own, before the next scan begins.
    void End(ScanJob& job) {
        job.stop.store(true, std::memory_order_seq_cst);
        job.consumed.store(UINT32_MAX, std::memory_order_release);
        job.consumed.notify_all();
        for (unsigned a = job.usingCaller.load(std::memory_order_seq_cst); a != 0;) {
            a = WaitChange(job.usingCaller, a);
        }
    }

  private:
    void Start(unsigned workers) {
        m_quit.store(false, std::memory_order_relaxed);
        // A worker waits for the scans begun after this point, however late it starts running.
        const std::uint32_t generation = m_generation.load(std::memory_order_relaxed);
        for (unsigned w = 0; w < workers; ++w) {
            try {
                m_threads.emplace_back([this, generation] { WorkerMain(generation); });
            } catch (const std::system_error&) {
                break; // the system gives no more threads: the scans make do with those there are
            }
        }
    }

    void Stop() {
        m_quit.store(true, std::memory_order_release);
        m_generation.fetch_add(1, std::memory_order_release);
        m_generation.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
        m_threads.clear();
    }

    void WorkerMain(std::uint32_t seen) {
        // A descriptor table of the worker's own, holding only the standard streams: its opens
        // and closes then take no lock the other workers (or the window thread) contend for.
        // The process's other descriptors are not in it, so none is kept open by a worker.
        // Kernels without this keep the one shared table.
        if (kOwnDescriptorTables) {
            ::close_range(3, ~0u, CLOSE_RANGE_UNSHARE);
        }
        WorkerState state;
        if (m_ring) {
            state.ring = UringReader::Create(static_cast<unsigned>(m_chunk), m_faults);
            state.items.resize(m_chunk);
        }
        for (;;) {
            for (std::uint32_t g = m_generation.load(std::memory_order_acquire); g == seen;) {
                g = WaitChange(m_generation, g);
            }
            seen = m_generation.load(std::memory_order_acquire);
            if (m_quit.load(std::memory_order_acquire)) {
                return;
            }
            ScanJob& job = *m_job;
            UringReader::Folder folder;
            if (job.openFolder && job.EnterCaller()) {
                try {
                    const std::string path(job.pathDados);
                    folder.fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                    folder.prefix = path.size();
                } catch (...) {
                    // out of memory for the name: the ring opens the whole paths
                }
                job.LeaveCaller();
            }
            RunJob(job, state, folder);
            if (folder.fd >= 0) {
                ::close(folder.fd);
            }
            state.Idle();
            if (m_active.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                m_active.notify_all();
            }
        }
    }

    static void RunJob(ScanJob& job, WorkerState& state, UringReader::Folder folder) {
        for (;;) {
            if (job.stop.load(std::memory_order_acquire)) {
                return;
            }
            const std::uint32_t k = job.nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (k >= job.chunkCount) {
                return;
            }
            // Never more than the window ahead of the caller.
            const std::size_t end = job.End(k);
            for (std::uint32_t c = job.consumed.load(std::memory_order_acquire); end > job.Limit(c);) {
                c = WaitChange(job.consumed, c);
            }
            if (job.stop.load(std::memory_order_acquire)) {
                return;
            }
            ReadChunk(job, job.Start(k), end, state, folder);
            std::atomic<std::uint32_t>& done = job.done[job.Start(k) % job.window];
            done.store(k + 1, std::memory_order_seq_cst);
            if (job.callerSleeps.load(std::memory_order_seq_cst)) {
                FutexWake(done);
            }
        }
    }

    static void ReadChunk(ScanJob& job, std::size_t first, std::size_t last, WorkerState& state,
                          UringReader::Folder folder) {
        const std::size_t n = last - first;
        if (job.beforeArticle != nullptr) {
            for (std::size_t i = first; i < last; ++i) {
                job.beforeArticle(i);
            }
        }
        if (!job.EnterCaller()) {
            return;
        }
        bool paths = false;
        if (state.ring) {
            try {
                for (std::size_t j = 0; j < n; ++j) {
                    BuildTwinPath(state.items[j].path, job.pathDados, (*job.paths)[first + j]);
                }
                paths = true;
            } catch (...) {
                // out of memory for a path: read the plain way, which reports it in order
            }
        }
        job.LeaveCaller();
        if (paths) {
            if (state.ring->ReadBatch(state.items, n, job.twinBlock, state.arena, folder)) {
                MatchBatch(job, first, n, state);
                return;
            }
            state.failedRing = std::move(state.ring);
            std::swap(state.failedArena, state.arena);
        }
        for (std::size_t i = first; i < last && job.EnterCaller(); ++i) {
            ReadPlain(job.slots[i % job.window], *job.matcher, job.pathDados, (*job.paths)[i], job.twinBlock,
                      state.buffers, &job.stop);
            job.LeaveCaller();
        }
    }

    /// Matches the twins of a batch read through the ring; skipped once the scan is stopped, when
    /// no outcome is taken any more.
    static void MatchBatch(ScanJob& job, std::size_t first, std::size_t n, WorkerState& state) {
        if (!job.EnterCaller()) {
            return;
        }
        for (std::size_t j = 0; j < n && !job.stop.load(std::memory_order_relaxed); ++j) {
            TwinOutcome& outcome = job.slots[(first + j) % job.window];
            outcome.position = 0;
            outcome.failure = nullptr;
            const UringReader::Item& item = state.items[j];
            if (item.large) {
                ReadPlain(outcome, *job.matcher, job.pathDados, (*job.paths)[first + j], job.twinBlock, state.buffers,
                          &job.stop);
                continue;
            }
            if (!item.opened) {
                outcome.kind = TwinOutcome::Kind::OpenFailed;
                continue;
            }
            MatchInto(outcome, *job.matcher, item.data, item.size, state.buffers.normalised);
        }
        job.LeaveCaller();
    }

    std::mutex m_turn; // held by the scan that uses the pool
    std::vector<std::thread> m_threads;
    std::atomic<std::uint32_t> m_generation{0}; // one more for each scan begun and for Stop
    std::atomic<bool> m_quit{false};
    std::atomic<unsigned> m_active{0}; // workers not yet done with the scan at hand
    bool m_ring = false;
    std::size_t m_chunk = 0;
    RingFaults m_faults;
    std::unique_ptr<ScanJob> m_jobs; // the state of the scan at hand or the one before
    ScanJob* m_job = nullptr;        // published to the workers by m_generation
    std::vector<TwinOutcome> m_slots;
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_done;
    std::vector<std::size_t> m_rampStarts;
};

void SetScanOptions(const ScanOptions& options) {
    std::lock_guard<std::mutex> lock(g_optionsMutex);
    g_options = options;
}

ScanOptions CurrentScanOptions() {
    std::lock_guard<std::mutex> lock(g_optionsMutex);
    return g_options;
}

unsigned ScanWorkerCount() {
    return WorkersFor(CurrentScanOptions());
}

void WaitForScanWorkers() {
    ScanPool& pool = ScanPool::Instance();
    std::lock_guard<std::mutex> turn(pool.Turn());
    pool.WaitIdle();
}

TwinScan::TwinScan(const LineList& paths, std::size_t count, std::string_view pathDados, const TwinMatcher& matcher) {
    const ScanOptions options = CurrentScanOptions();
    const std::size_t twinBlock = std::max<std::size_t>(1, options.twinBlock);
    m_reader.reset(new SerialReader{paths, pathDados, matcher, options.beforeArticle, twinBlock, {}, {}});
    m_takeOverAfter = options.takeOverAfter;
    if (WorkersFor(options) == 0 || count == 0) {
        return;
    }
    m_pool = &ScanPool::Instance();
    m_turn = std::unique_lock<std::mutex>(m_pool->Turn());
    m_pool->Configure(options);
    if (m_pool->Workers() == 0) {
        m_turn.unlock(); // no thread could be started: the calling thread reads, as a serial scan
        return;
    }
    m_job = &m_pool->NewJob();
    m_job->paths = &paths;
    m_job->pathDados = pathDados;
    m_job->matcher = &matcher;
    m_job->beforeArticle = options.beforeArticle;
    m_job->twinBlock = twinBlock;
    m_job->count = count;
    m_job->openFolder = options.io == ScanOptions::Io::Uring && !pathDados.empty() && pathDados.back() == '/';
    m_pool->Begin(*m_job);
}

TwinScan::~TwinScan() {
    if (m_job) {
        m_pool->End(*m_job);
    }
}

bool TwinScan::ChunkDone(std::uint32_t k) const {
    return m_job->done[m_job->Start(k) % m_job->window].load(std::memory_order_acquire) == k + 1;
}

void TwinScan::EnterChunk(std::size_t i) {
    ScanJob& job = *m_job;
    m_chunk = job.ChunkOf(i);
    m_chunkEnd = job.End(m_chunk);
    // Done with the articles before i, but for those of chunks taken over whose workers still
    // write into their slots: the slots from the first of those on are not free yet.
    while (!m_late.empty() && ChunkDone(m_late.front())) {
        m_late.pop_front();
    }
    const std::size_t free = m_late.empty() ? i : job.Start(m_late.front());
    job.consumed.store(static_cast<std::uint32_t>(free), std::memory_order_release);
    job.consumed.notify_all();

    // The chunk is mostly done by now or soon: check for a while, then sleep until its worker
    // wakes the caller, or until it is time to take the chunk over.
    m_reading = false;
    for (unsigned spin = 0; spin < Spins(); ++spin) {
        if (ChunkDone(m_chunk)) {
            return;
        }
        Pause();
    }
    const auto deadline = std::chrono::steady_clock::now() + m_takeOverAfter;
    std::atomic<std::uint32_t>& done = job.done[job.Start(m_chunk) % job.window];
    for (;;) {
        const std::uint32_t seen = done.load(std::memory_order_acquire);
        if (seen == m_chunk + 1) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            m_reading = true;
            m_late.push_back(m_chunk);
            return;
        }
        job.callerSleeps.store(true, std::memory_order_seq_cst);
        if (done.load(std::memory_order_seq_cst) == seen) {
            FutexWait(done, seen, deadline - now);
        }
        job.callerSleeps.store(false, std::memory_order_relaxed);
    }
}

const TwinOutcome& TwinScan::Next(std::size_t i) {
    if (m_job != nullptr) {
        if (i >= m_chunkEnd) {
            EnterChunk(i);
        }
        if (m_reading && ChunkDone(m_chunk)) {
            m_reading = false; // the worker caught up: its outcomes from here on
        }
        if (!m_reading) {
            return m_job->slots[i % m_job->window];
        }
    }
    SerialReader& s = *m_reader;
    if (s.beforeArticle != nullptr) {
        s.beforeArticle(i);
    }
    ReadPlain(s.outcome, s.matcher, s.pathDados, s.paths[i], s.twinBlock, s.buffers);
    return s.outcome;
}

} // namespace collection::detail
