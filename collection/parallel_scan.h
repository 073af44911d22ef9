#pragma once
// The search's reading of the text twins, in list order, fed by worker threads that read ahead.
// Internal to the collection library.
//
//   TwinScan scan(lists.listArquivos, count, folders.pathDados, matcher);
//   for (i = 0; i < count; ++i) { const TwinOutcome& o = scan.Next(i); ... }   // strictly in order
//
// The workers (a pool kept for the whole process) claim small chunks of articles, never more than
// a bounded window ahead of the caller, and do for each twin what a plain serial scan does: open
// without blocking, take only a regular file, read it (whole, or block by block when it is larger
// than a block, so that no reader holds more than a block of any twin), match it. Each stores one
// outcome per article and never throws; the caller takes the outcomes in list order, so results,
// their order and the first failure are those of the serial scan. A chunk whose worker is late when the
// caller needs it, the caller reads itself. Each worker has a descriptor table of its own and,
// where io_uring is available, batches its opens, reads and closes through a ring of its own;
// where it is not (older kernels, containers that refuse it) it reads with plain system calls.
// The scan ends without waiting for reads in flight: they finish before the next scan begins.

#include "collection/line_list.h"
#include "collection/twin_match.h"
#include "collection/uring_reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace collection::detail {

/// What reading and matching one article's twin gave.
struct TwinOutcome {
    enum class Kind {
        Read,       // read whole and matched: position (0 when the query is not in T) and excerpt line
        OpenFailed, // missing, not openable, not a regular file, or a read error: "Cannot open file"
        Failed,     // anything else (out of memory): `failure` holds what was thrown
    };
    Kind kind = Kind::Read;
    std::size_t position = 0;
    std::string excerptLine;
    std::exception_ptr failure;
};

/// How the scan reads. The default is what the program uses; tests set others.
struct ScanOptions {
    enum class Io {
        Uring,   // workers batching through io_uring, plain workers where it is unavailable
        Threads, // plain workers, as when io_uring is refused
        Serial,  // no workers: each twin read on the calling thread when its turn comes
    };
    Io io = Io::Uring;
    unsigned workers = 0;      // 0: the number of cores the process may use, at most 8
    std::size_t chunk = 32;    // articles a worker claims at a time (and batches through its ring)
    std::size_t window = 4096; // outcomes held ahead of the caller at most (rounded to whole chunks)
    // How long the caller sleeps on a chunk not yet done (after checking for it a while) before
    // it reads the chunk's twins itself, one by one, until the chunk's worker catches up: a
    // worker the system holds back then costs no more.
    std::chrono::microseconds takeOverAfter{200};
    // A twin of up to this many bytes is read whole; a larger one in blocks of this size, of which
    // a reader holds one and the few hundred bytes of T before it that a match may still need.
    std::size_t twinBlock = 256u << 10;
    RingFaults ringFaults = {};                           // faults each worker's ring shows (tests)
    void (*beforeArticle)(std::size_t article) = nullptr; // called by the reader of each article (tests)
};

/// The options of every scan started from now on (not while one runs).
void SetScanOptions(const ScanOptions& options);
ScanOptions CurrentScanOptions();

/// The number of worker threads the scans use with the current options (0 for Serial).
unsigned ScanWorkerCount();

/// Waits until the workers have finished the reads of the last scan still in flight (tests).
void WaitForScanWorkers();

class ScanPool;
struct ScanJob;
struct SerialReader;

/// One scan over articles [0, count). `paths`, `pathDados` and `matcher` must outlive it.
/// The destructor stops the workers and waits until none of them uses `paths`, `pathDados` or
/// `matcher` any more; reads they have in flight finish before the next scan begins.
class TwinScan {
  public:
    TwinScan(const LineList& paths, std::size_t count, std::string_view pathDados, const TwinMatcher& matcher);
    ~TwinScan();
    TwinScan(const TwinScan&) = delete;
    TwinScan& operator=(const TwinScan&) = delete;

    /// The outcome of article i, for i = 0, 1, 2, ... in turn. Valid until the next call.
    const TwinOutcome& Next(std::size_t i);

  private:
    void EnterChunk(std::size_t i);
    bool ChunkDone(std::uint32_t k) const;

    std::unique_lock<std::mutex> m_turn; // one scan at a time uses the pool
    ScanPool* m_pool = nullptr;
    ScanJob* m_job = nullptr;               // the pool's own; null when the caller reads every twin
    std::unique_ptr<SerialReader> m_reader; // the caller's own reading
    std::chrono::microseconds m_takeOverAfter{0};
    std::size_t m_chunkEnd = 0;       // the end of the chunk whose outcomes the caller takes
    std::uint32_t m_chunk = 0;        // that chunk
    bool m_reading = false;           // the caller reads that chunk's twins itself
    std::deque<std::uint32_t> m_late; // chunks taken over whose workers are not yet done
};

} // namespace collection::detail
