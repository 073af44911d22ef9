#include "collection/parallel_scan.h"

#include "collection/errors.h"
#include "collection/file_io.h"
#include "collection/folders.h"
#include "collection/uring_reader.h"
#include "collection/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// The scan's protocol, between the caller (the thread that runs the search and takes the outcomes
// in list order) and the pool's workers.
//
// A scan's job (its fields and the flags reset for it) is published to the workers by the pool's
// Begin, a release of the pool's generation that each worker acquires before it runs the job.
//
// Chunks: the articles [0, count) are cut into chunks, chunk k holding [Start(k), End(k)); the
// first rounds are smaller (one chunk per worker of 4, 8, 16 articles), then every chunk has the
// options' size. Workers claim chunks in order from `nextChunk` (a relaxed counter: it only hands
// out distinct numbers, nothing is published through it).
//
// Slots: `window` outcomes (whole chunks), article i in slot i % window. Invariants:
//  - `consumed` holds the first article whose slot the caller may still read: every slot of an
//    article before it, and of no article at or after it, is free for a worker to write. A
//    worker writes chunk k's slots only once End(k) <= Limit(consumed), so it never writes a slot
//    of an article the caller has yet to take, nor one the caller is reading. The caller stores
//    it with release after its last read of those slots and the worker loads it with acquire
//    before writing them: the caller's reads happen before the worker's writes.
//  - done[Start(k) % window] holds k + 1 once chunk k's outcomes are all stored (so a flag left
//    from an earlier chunk, or a scan before, never passes for this one). The worker stores it
//    after the outcomes (seq_cst, for the wake-up below; it releases them), the caller loads it
//    (acquire) before reading them.
//  - Take-over: when chunk k is not done `takeOverAfter` after the caller began to sleep on it,
//    the caller reads that chunk's twins itself, one by one, until the flag shows the worker done
//    (from then on it takes the worker's outcomes). Chunk k's worker still writes its slots, so
//    `consumed` stays at Start(k) for the oldest such chunk until its worker is done: no other
//    worker is given those slots meanwhile (chunks in `m_late`).
//  - Sleeping on a chunk: the caller sets `callerSleeps`, loads the flag again and only then sleeps
//    on it (a futex, for the time-out); a worker stores the flag, then loads `callerSleeps` and
//    wakes the caller when it is set. Both pairs are seq_cst, so at least one side sees the
//    other: the caller never sleeps through a chunk done meanwhile (the time-out bounds any miss
//    in any case), and a worker makes the wake-up call only when the caller may sleep.
//  - The caller's data (paths, pathDados, matcher) is used by a worker only between EnterCaller
//    and LeaveCaller. Ending the scan (TwinScan's destructor, before RunSearch returns) sets `stop`
//    and waits until `usingCaller` is 0; EnterCaller adds to `usingCaller` and then loads `stop`.
//    Both seq_cst: either the caller sees the worker in, and waits for it, or the worker sees
//    `stop`, and touches nothing. So once the destructor returns no worker uses the caller's data
//    again; workers may still finish reads in flight into the pool's own buffers and slots, which
//    the next scan waits for (WaitIdle) before it uses them. The test hook (`beforeArticle`, a
//    plain function) is called outside that guard, before each article is read.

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
    return std::clamp(UsableCores(), 1u, kMaxDefaultWorkers);
}

/// pathDados + page path + ".txt", with "\" as "/".
void BuildTwinPath(std::string& out, std::string_view pathDados, std::string_view pagePath) {
    out.assign(pathDados);
    out.append(pagePath);
    out.append(".txt");
    MakeFileSystemPath(out);
}

// The first chunks are smaller, so the caller gets its first outcomes soon and a scan the
// second edition's cap ends early reads little past it: each round of as many chunks as there
// are workers doubles their size, from kFirstChunk up to the chunk the options give.
constexpr std::size_t kFirstChunk = 4;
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
    std::atomic<unsigned> usingCaller{0};  // workers now using the caller's data (see the top)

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

/// The scans' workers, started on the first scan and kept until the process ends (or the
/// options ask for another number or kind of worker), and what the scans share with them.
class ScanPool {
  public:
    static ScanPool& Instance() {
        static ScanPool pool;
        return pool;
    }
    ~ScanPool() { m_workers.Stop(); }

    std::mutex& Turn() { return m_turn; }
    std::size_t Workers() const { return m_workers.Size(); }

    /// Makes the workers match `options`; only between scans. Waits until the workers are done
    /// with the scan before, whose reads may still be in flight.
    void Configure(const ScanOptions& options) {
        WaitIdle();
        const unsigned workers = WorkersFor(options);
        const bool ring = options.io == ScanOptions::Io::Uring;
        const std::size_t chunk = std::max<std::size_t>(1, options.chunk);
        const std::size_t window = std::max<std::size_t>(1, options.window / chunk) * chunk;
        if (workers != m_workers.Size() || ring != m_ring || chunk != m_chunk || !(options.ringFaults == m_faults)) {
            m_workers.Stop();
            m_ring = ring;
            m_chunk = chunk;
            m_faults = options.ringFaults;
            m_workers.Start(workers, [this] { return std::make_unique<ScanWorker>(*this); });
        }
        if (m_slots.size() != window) {
            m_slots = std::vector<TwinOutcome>(window);
            m_done.reset(new std::atomic<std::uint32_t>[window]);
        }
        // The smaller first chunks: a round per size, one chunk of it per worker.
        m_rampStarts.clear();
        const std::size_t round = std::max<std::size_t>(1, m_workers.Size());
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
    void WaitIdle() { m_workers.WaitIdle(); }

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
        job.minAhead = std::min(job.window, m_chunk * std::max<std::size_t>(1, m_workers.Size()));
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
        m_workers.Begin();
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
    /// One worker's part of every scan, with its state, made on its thread and kept for its life.
    class ScanWorker final : public WorkerPool::Worker {
      public:
        explicit ScanWorker(const ScanPool& pool) : m_pool(pool) {
            if (pool.m_ring) {
                m_state.ring = UringReader::Create(static_cast<unsigned>(pool.m_chunk), pool.m_faults);
                m_state.items.resize(pool.m_chunk);
            }
        }

        void Run() override {
            ScanJob& job = *m_pool.m_job;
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
            RunJob(job, m_state, folder);
            if (folder.fd >= 0) {
                ::close(folder.fd);
            }
            m_state.Idle();
        }

      private:
        const ScanPool& m_pool;
        WorkerState m_state;
    };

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
    WorkerPool m_workers;
    bool m_ring = false;
    std::size_t m_chunk = 0;
    RingFaults m_faults;
    std::unique_ptr<ScanJob> m_jobs; // the state of the scan at hand or the one before
    ScanJob* m_job = nullptr;        // published to the workers by m_workers.Begin()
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
    if (CheckAWhile([&] { return ChunkDone(m_chunk); })) {
        return;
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
