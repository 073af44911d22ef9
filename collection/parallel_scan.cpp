#include "collection/parallel_scan.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/uring_reader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace collection::detail {

namespace {

constexpr unsigned kMaxDefaultWorkers = 8;
// What a worker keeps of its buffers between searches; a larger twin's buffer goes back.
constexpr std::size_t kKeptBufferBytes = 16u << 20;

std::mutex g_optionsMutex;
ScanOptions g_options;

unsigned WorkersFor(const ScanOptions& options) {
    if (options.io == ScanOptions::Io::Serial) {
        return 0;
    }
    if (options.workers != 0) {
        return options.workers;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kMaxDefaultWorkers);
}

/// pathDados + page path + ".txt", with "\" as "/".
void BuildTwinPath(std::string& out, std::string_view pathDados, std::string_view pagePath) {
    out.assign(pathDados);
    out.append(pagePath);
    out.append(".txt");
    std::replace(out.begin(), out.end(), '\\', '/');
}

/// Buffers of one reader of twins, kept from article to article and search to search.
struct ReaderBuffers {
    std::string path;
    GrowingBuffer raw;
    GrowingBuffer normalised;

    void Trim() {
        raw.Trim(kKeptBufferBytes);
        normalised.Trim(kKeptBufferBytes);
    }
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
/// read it whole with plain system calls, match it. Never throws.
void ReadPlain(TwinOutcome& outcome, const TwinMatcher& matcher, std::string_view pathDados, std::string_view pagePath,
               ReaderBuffers& buffers) {
    outcome.position = 0;
    outcome.failure = nullptr;
    try {
        BuildTwinPath(buffers.path, pathDados, pagePath);
        InputFile file(buffers.path.c_str(), buffers.path);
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
    ReaderBuffers buffers;
    TwinOutcome outcome;
};

/// The state one scan shares with the workers.
struct ScanJob {
    const LineList* paths = nullptr;
    std::string_view pathDados;
    const TwinMatcher* matcher = nullptr;
    void (*beforeArticle)(std::size_t) = nullptr;
    std::size_t count = 0;
    std::size_t chunk = 1;
    std::uint32_t chunkCount = 0;
    std::uint32_t windowChunks = 1;
    TwinOutcome* slots = nullptr;               // windowChunks * chunk outcomes, article i at i % that
    std::atomic<std::uint32_t>* done = nullptr; // per window chunk: the chunk index + 1 once stored

    UringReader::Folder folder; // pathDados opened once, for the rings

    std::atomic<std::uint32_t> nextChunk{0};      // the next chunk a worker claims
    std::atomic<std::uint32_t> consumedChunks{0}; // chunks the caller is done with
    std::atomic<bool> stop{false};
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

    /// Makes the workers match `options`; only between scans.
    void Configure(const ScanOptions& options) {
        const unsigned workers = WorkersFor(options);
        const bool ring = options.io == ScanOptions::Io::Uring;
        const std::size_t chunk = std::max<std::size_t>(1, options.chunk);
        const std::size_t windowChunks = std::max<std::size_t>(1, options.window / chunk);
        if (workers != m_threads.size() || ring != m_ring || chunk != m_chunk) {
            Stop();
            m_ring = ring;
            m_chunk = chunk;
            Start(workers);
        }
        if (m_slots.size() != windowChunks * chunk) {
            m_slots = std::vector<TwinOutcome>(windowChunks * chunk);
            m_done.reset(new std::atomic<std::uint32_t>[windowChunks]);
            m_windowChunks = windowChunks;
        }
    }

    /// Hands `job` to every worker. The job's slots and flags are the pool's own, reused.
    void Begin(ScanJob& job) {
        job.chunk = m_chunk;
        job.windowChunks = static_cast<std::uint32_t>(m_windowChunks);
        job.chunkCount = static_cast<std::uint32_t>((job.count + m_chunk - 1) / m_chunk);
        job.slots = m_slots.data();
        job.done = m_done.get();
        for (std::size_t k = 0; k < m_windowChunks; ++k) {
            job.done[k].store(0, std::memory_order_relaxed);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_job = &job;
        m_active = static_cast<unsigned>(m_threads.size());
        ++m_generation;
        m_wake.notify_all();
    }

    /// Stops the workers' part of `job` and waits until none of them touches it any more.
    void End(ScanJob& job) {
        job.stop.store(true, std::memory_order_release);
        job.consumedChunks.store(UINT32_MAX, std::memory_order_release);
        job.consumedChunks.notify_all();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_active == 0; });
        m_job = nullptr;
    }

  private:
    void Start(unsigned workers) {
        m_quit = false;
        // A worker waits for the scans begun after this point, however late it starts running.
        const std::uint64_t generation = m_generation;
        for (unsigned w = 0; w < workers; ++w) {
            try {
                m_threads.emplace_back([this, generation] { WorkerMain(generation); });
            } catch (const std::system_error&) {
                break; // the system gives no more threads: the scans make do with those there are
            }
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            m_wake.notify_all();
        }
        for (std::thread& thread : m_threads) {
            thread.join();
        }
        m_threads.clear();
    }

    void WorkerMain(std::uint64_t seen) {
        WorkerState state;
        if (m_ring) {
            state.ring = UringReader::Create(static_cast<unsigned>(m_chunk));
            state.items.resize(m_chunk);
        }
        for (;;) {
            ScanJob* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_quit || m_generation != seen; });
                if (m_quit) {
                    return;
                }
                seen = m_generation;
                job = m_job;
            }
            RunJob(*job, state);
            state.Idle();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_active == 0) {
                m_idle.notify_all();
            }
        }
    }

    static void RunJob(ScanJob& job, WorkerState& state) {
        for (;;) {
            if (job.stop.load(std::memory_order_acquire)) {
                return;
            }
            const std::uint32_t k = job.nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (k >= job.chunkCount) {
                return;
            }
            // Never more than the window ahead of the caller.
            for (std::uint32_t c = job.consumedChunks.load(std::memory_order_acquire);
                 std::uint64_t{k} >= std::uint64_t{c} + job.windowChunks;
                 c = job.consumedChunks.load(std::memory_order_acquire)) {
                job.consumedChunks.wait(c, std::memory_order_acquire);
            }
            if (job.stop.load(std::memory_order_acquire)) {
                return;
            }
            ReadChunk(job, k, state);
            std::atomic<std::uint32_t>& done = job.done[k % job.windowChunks];
            done.store(k + 1, std::memory_order_release);
            done.notify_all();
        }
    }

    static void ReadChunk(ScanJob& job, std::uint32_t k, WorkerState& state) {
        const std::size_t first = std::size_t{k} * job.chunk;
        const std::size_t last = std::min(job.count, first + job.chunk);
        const std::size_t window = std::size_t{job.windowChunks} * job.chunk;
        if (job.beforeArticle != nullptr) {
            for (std::size_t i = first; i < last; ++i) {
                job.beforeArticle(i);
            }
        }
        if (state.ring && ReadChunkThroughRing(job, first, last, state)) {
            return;
        }
        for (std::size_t i = first; i < last; ++i) {
            ReadPlain(job.slots[i % window], *job.matcher, job.pathDados, (*job.paths)[i], state.buffers);
        }
    }

    static bool ReadChunkThroughRing(ScanJob& job, std::size_t first, std::size_t last, WorkerState& state) {
        const std::size_t n = last - first;
        const std::size_t window = std::size_t{job.windowChunks} * job.chunk;
        try {
            for (std::size_t j = 0; j < n; ++j) {
                BuildTwinPath(state.items[j].path, job.pathDados, (*job.paths)[first + j]);
            }
        } catch (...) {
            return false; // out of memory for a path: read the plain way, which reports it in order
        }
        if (!state.ring->ReadBatch(state.items, n, state.arena, job.folder)) {
            state.failedRing = std::move(state.ring);
            std::swap(state.failedArena, state.arena);
            return false;
        }
        for (std::size_t j = 0; j < n; ++j) {
            TwinOutcome& outcome = job.slots[(first + j) % window];
            outcome.position = 0;
            outcome.failure = nullptr;
            const UringReader::Item& item = state.items[j];
            if (!item.opened) {
                outcome.kind = TwinOutcome::Kind::OpenFailed;
                continue;
            }
            MatchInto(outcome, *job.matcher, item.data, item.size, state.buffers.normalised);
        }
        return true;
    }

    std::mutex m_turn; // held by the scan that uses the pool
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<std::thread> m_threads;
    bool m_quit = false;
    bool m_ring = false;
    std::size_t m_chunk = 0;
    std::uint64_t m_generation = 0;
    unsigned m_active = 0;
    ScanJob* m_job = nullptr;
    std::vector<TwinOutcome> m_slots;
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_done;
    std::size_t m_windowChunks = 0;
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

TwinScan::TwinScan(const LineList& paths, std::size_t count, std::string_view pathDados, const TwinMatcher& matcher) {
    const ScanOptions options = CurrentScanOptions();
    if (WorkersFor(options) == 0 || count == 0) {
        m_serial.reset(new SerialReader{paths, pathDados, matcher, options.beforeArticle, {}, {}});
        return;
    }
    m_pool = &ScanPool::Instance();
    m_turn = std::unique_lock<std::mutex>(m_pool->Turn());
    m_pool->Configure(options);
    if (m_pool->Workers() == 0) {
        m_turn.unlock(); // no thread could be started: the calling thread reads, as a serial scan
        m_serial.reset(new SerialReader{paths, pathDados, matcher, options.beforeArticle, {}, {}});
        return;
    }
    m_job = std::make_unique<ScanJob>();
    m_job->paths = &paths;
    m_job->pathDados = pathDados;
    m_job->matcher = &matcher;
    m_job->beforeArticle = options.beforeArticle;
    m_job->count = count;
    if (options.io == ScanOptions::Io::Uring && !pathDados.empty() && pathDados.back() == '/') {
        const std::string folder(pathDados);
        m_job->folder.fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_job->folder.prefix = pathDados.size();
    }
    m_pool->Begin(*m_job);
}

TwinScan::~TwinScan() {
    if (m_job) {
        m_pool->End(*m_job);
        if (m_job->folder.fd >= 0) {
            ::close(m_job->folder.fd);
        }
    }
}

const TwinOutcome& TwinScan::Next(std::size_t i) {
    if (m_serial) {
        SerialReader& s = *m_serial;
        if (s.beforeArticle != nullptr) {
            s.beforeArticle(i);
        }
        ReadPlain(s.outcome, s.matcher, s.pathDados, s.paths[i], s.buffers);
        return s.outcome;
    }
    ScanJob& job = *m_job;
    const auto k = static_cast<std::uint32_t>(i / job.chunk);
    if (i % job.chunk == 0 && k != 0) {
        // Done with chunk k - 1: its slots may take the chunk a window further on.
        job.consumedChunks.store(k, std::memory_order_release);
        job.consumedChunks.notify_all();
    }
    std::atomic<std::uint32_t>& done = job.done[k % job.windowChunks];
    for (std::uint32_t v = done.load(std::memory_order_acquire); v != k + 1; v = done.load(std::memory_order_acquire)) {
        done.wait(v, std::memory_order_acquire);
    }
    return job.slots[i % (std::size_t{job.windowChunks} * job.chunk)];
}

} // namespace collection::detail
