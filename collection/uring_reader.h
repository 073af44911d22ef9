#pragma once
// Reading a batch of whole files through one io_uring ring: all opens in one submission, then a
// status check of each on the calling thread, all reads in the next submission, the closes going
// out with the batch after.
// Only a regular file is read: a FIFO or a folder is closed unread, so a pipe with a live
// writer fails as a plain open, fstat and read would; a file larger than the batch's limit is
// closed unread too, for the caller to read another way. Internal to the collection library.
//
//   auto reader = UringReader::Create(32);   // null when io_uring is unavailable or refused
//   reader->ReadBatch(items, n, 1 << 18, arena, folder); // items[j].path in; opened, large,
//                                                         // data and size out

#include "collection/growing_buffer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace collection::detail {

/// Faults a test has the ring show: the `failAt`-th wait for completions (counted from 1
/// over the ring's life; 0 never) takes what has come, and then counts as a failure of the
/// ring itself; each read asks for `readAtMost` bytes at most (0: the whole file), so the
/// rest is read on with plain calls.
struct RingFaults {
    unsigned failAt = 0;
    std::size_t readAtMost = 0;
    bool operator==(const RingFaults&) const = default;
};

class UringReader {
  public:
    struct Item {
        std::string path;     // file system path, set by the caller
        bool opened = false;  // out: read whole; false when the file could not be opened or read
        bool large = false;   // out: a regular file larger than the batch's limit, left unread
        char* data = nullptr; // out: the bytes read, with room for two more after them
        std::size_t size = 0; // out: the count read
    };

    /// A ring for batches of up to `batch` files, made on the thread that will use it; null
    /// when the kernel has no io_uring, refuses it, or lacks one of the operations needed.
    static std::unique_ptr<UringReader> Create(unsigned batch, RingFaults faults = {});
    ~UringReader();
    UringReader(const UringReader&) = delete;
    UringReader& operator=(const UringReader&) = delete;

    /// The folder all paths of a batch begin with, opened once so that each open walks only the
    /// part after it: `prefix` bytes of every path (ending in "/"). Without it (-1) the paths are
    /// opened whole.
    struct Folder {
        int fd = -1;
        std::size_t prefix = 0;
    };

    /// Reads items[0, n) (n <= batch) into `arena`, which stays valid until the next batch.
    /// Each file is opened without blocking, taken only when it is a regular file of at most
    /// `largest` bytes, and read up to the size taken when it was opened (less when it ends
    /// early); so the arena holds at most n * (largest + 2) bytes. False when the ring
    /// itself failed: the caller then reads the batch another way and uses this reader (and
    /// the arena, which reads may still reach) no more.
    bool ReadBatch(std::vector<Item>& items, std::size_t n, std::size_t largest, GrowingBuffer& arena, Folder folder);

    /// Waits for the closes still in flight, so no descriptor stays open between searches.
    void Drain();

  private:
    struct Ring;
    explicit UringReader(std::unique_ptr<Ring> ring, unsigned batch);
    std::unique_ptr<Ring> m_ring;
    unsigned m_batch;
};

} // namespace collection::detail
