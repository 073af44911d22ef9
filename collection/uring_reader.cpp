#include "collection/uring_reader.h"

#include <liburing.h>

#include <cerrno>
#include <climits>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace collection::detail {

namespace {

constexpr __u64 kCloseTag = 0; // completions of closes; an item's completion carries its index + 1
constexpr std::size_t kLargestRead = 1u << 30;
constexpr unsigned kHelperThreads = 8;
// ThreadSanitizer sees a descriptor closed only by a close call of its own, and would take the
// next file given the same number for the one before: under it the closes are plain calls. The
// ring's closes it so cannot check, the AddressSanitizer and default builds run, where the
// resources test counts the descriptors left open in every thread's table.
#if defined(__SANITIZE_THREAD__)
constexpr bool kPlainCloses = true;
#else
constexpr bool kPlainCloses = false;
#endif

/// Reads on with plain system calls from `done` until `want` bytes or the end of the file.
bool ReadRest(int fd, char* data, std::size_t want, std::size_t& done) {
    while (done < want) {
        const ssize_t got = ::pread(fd, data + done, want - done, static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            break; // the file shrank since its size was taken
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

struct UringReader::Ring {
    io_uring ring{};
    RingFaults faults;
    unsigned submissions = 0;
    unsigned pendingCloses = 0;
    bool failed = false; // the ring itself failed once: it is waited on no more
    // Per item of the batch at hand.
    std::vector<int> fds;
    std::vector<std::size_t> sizes;

    ~Ring() { io_uring_queue_exit(&ring); }

    io_uring_sqe* Sqe() {
        io_uring_sqe* sqe = io_uring_get_sqe(&ring);
        while (sqe == nullptr) {
            // The queue is full only of closes not yet sent; send them and take a slot again.
            io_uring_submit(&ring);
            sqe = io_uring_get_sqe(&ring);
        }
        return sqe;
    }

    void QueueClose(int fd) {
        if (kPlainCloses) {
            ::close(fd);
            return;
        }
        io_uring_sqe* sqe = Sqe();
        io_uring_prep_close(sqe, fd);
        io_uring_sqe_set_data64(sqe, kCloseTag);
        ++pendingCloses;
    }

    /// Sends what is queued and takes completions until `expected` of the batch's own have come
    /// (closes are counted off on the way), and with `drain` until no close is left in flight.
    /// False when the ring itself fails.
    template <class F> bool Complete(unsigned expected, F&& onResult, bool drain = false) {
        unsigned got = 0;
        while (got < expected || (drain && pendingCloses > 0)) {
            const unsigned waitFor = got < expected ? expected - got : pendingCloses;
            const int entered = io_uring_submit_and_wait(&ring, waitFor);
            if (entered < 0 && entered != -EINTR && entered != -EAGAIN && entered != -EBUSY) {
                failed = true;
                return false;
            }
            io_uring_cqe* cqe = nullptr;
            unsigned head = 0;
            unsigned seen = 0;
            io_uring_for_each_cqe(&ring, head, cqe) {
                ++seen;
                const __u64 tag = io_uring_cqe_get_data64(cqe);
                if (tag == kCloseTag) {
                    --pendingCloses;
                } else {
                    onResult(static_cast<std::size_t>(tag - 1), cqe->res);
                    ++got;
                }
            }
            io_uring_cq_advance(&ring, seen);
            if (++submissions == faults.failAt) {
                failed = true; // as if the ring failed once what it had was taken
                return false;
            }
        }
        return true;
    }

    /// 1. Every open in one submission, O_NONBLOCK so that a FIFO cannot hang the open. A
    /// failed open is tried once more the plain way, with the whole path, so the ring never
    /// decides a failure the plain open would not have. False when the ring itself fails.
    bool OpenAll(Item* items, std::size_t n, Folder folder) {
        for (std::size_t j = 0; j < n; ++j) {
            items[j].opened = false;
            items[j].large = false;
            items[j].data = nullptr;
            items[j].size = 0;
            fds[j] = -1;
            int at = AT_FDCWD;
            const char* path = items[j].path.c_str();
            if (folder.fd >= 0 && items[j].path.size() > folder.prefix) {
                at = folder.fd;
                path += folder.prefix;
                while (*path == '/') {
                    ++path; // "dados/" + "/x" is "dados/x"
                }
            }
            io_uring_sqe* sqe = Sqe();
            io_uring_prep_openat(sqe, at, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
            io_uring_sqe_set_data64(sqe, j + 1);
        }
        if (!Complete(static_cast<unsigned>(n), [&](std::size_t j, int res) { fds[j] = res; })) {
            return false;
        }
        for (std::size_t j = 0; j < n; ++j) {
            if (fds[j] < 0) {
                fds[j] = ::open(items[j].path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            }
        }
        return true;
    }

    /// 2. The status of every opened file, taken on this thread: an open file's status needs no
    /// disk, and a ring would hand each check to a kernel helper thread and wait for it. Only a
    /// regular file of at most `largest` bytes stays open. Returns the bytes the reads need.
    std::size_t TakeStatus(Item* items, std::size_t n, std::size_t largest) {
        std::size_t total = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (fds[j] < 0) {
                continue;
            }
            struct stat st {};
            const bool regular = ::fstat(fds[j], &st) == 0 && S_ISREG(st.st_mode);
            const auto size = static_cast<std::size_t>(st.st_size);
            if (!regular || size > largest) {
                QueueClose(fds[j]); // a folder or a FIFO is never read, a large file not here
                fds[j] = -1;
                items[j].large = regular;
                continue;
            }
            sizes[j] = size;
            total += size + 2;
        }
        return total;
    }

    /// 3. Every read in the next submission, each file into its own part of the arena (with
    /// room for two bytes more). False when there is no memory for them or the ring fails.
    bool ReadAll(Item* items, std::size_t n, std::size_t total, GrowingBuffer& arena) {
        char* base = nullptr;
        try {
            base = arena.Reserve(total);
        } catch (const std::bad_alloc&) {
            return false;
        }
        unsigned asked = 0;
        std::size_t offset = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (fds[j] < 0) {
                continue;
            }
            items[j].data = base + offset;
            offset += sizes[j] + 2;
            if (sizes[j] == 0) {
                continue;
            }
            std::size_t want = sizes[j] < kLargestRead ? sizes[j] : kLargestRead;
            if (faults.readAtMost != 0 && want > faults.readAtMost) {
                want = faults.readAtMost;
            }
            io_uring_sqe* sqe = Sqe();
            io_uring_prep_read(sqe, fds[j], items[j].data, static_cast<unsigned>(want), 0);
            io_uring_sqe_set_data64(sqe, j + 1);
            ++asked;
        }
        return Complete(
            asked, [&](std::size_t j, int res) { items[j].size = res < 0 ? SIZE_MAX : static_cast<std::size_t>(res); });
    }

    /// 4. What a read left short (or failed: tried once more from the start) is read on with
    /// plain calls; the closes go out with the next submission.
    void FinishAndClose(Item* items, std::size_t n) {
        for (std::size_t j = 0; j < n; ++j) {
            if (fds[j] < 0) {
                continue;
            }
            bool read = true;
            if (items[j].size == SIZE_MAX) {
                items[j].size = 0;
            }
            if (items[j].size < sizes[j]) {
                read = ReadRest(fds[j], items[j].data, sizes[j], items[j].size);
            }
            items[j].opened = read;
            QueueClose(fds[j]);
            fds[j] = -1;
        }
    }

    /// The batch's open files closed at once, when it cannot be read.
    void CloseNow(std::size_t n) {
        for (std::size_t j = 0; j < n; ++j) {
            if (fds[j] >= 0) {
                ::close(fds[j]);
                fds[j] = -1;
            }
        }
    }
};

std::unique_ptr<UringReader> UringReader::Create(unsigned batch, RingFaults faults) {
    auto ring = std::make_unique<Ring>();
    ring->faults = faults;
    // Room for one operation per item plus the closes of the batch before.
    const unsigned entries = 2 * batch;
    io_uring_params params{};
    params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_COOP_TASKRUN;
    int made = io_uring_queue_init_params(entries, &ring->ring, &params);
    if (made == -EINVAL) {
        params = io_uring_params{}; // a kernel that predates those flags
        made = io_uring_queue_init_params(entries, &ring->ring, &params);
    }
    if (made < 0) {
        ring.release(); // nothing to tear down: the ring was never made
        return nullptr;
    }
    // The kernel's helper threads for this ring (opens that must block run there): a few per
    // ring, however many twins are cold. Older kernels keep their own bound.
    unsigned helpers[2] = {kHelperThreads, kHelperThreads};
    io_uring_register_iowq_max_workers(&ring->ring, helpers);
    io_uring_probe* probe = io_uring_get_probe_ring(&ring->ring);
    const bool complete = probe != nullptr && io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                          io_uring_opcode_supported(probe, IORING_OP_READ) &&
                          io_uring_opcode_supported(probe, IORING_OP_CLOSE);
    if (probe != nullptr) {
        io_uring_free_probe(probe);
    }
    if (!complete) {
        return nullptr;
    }
    ring->fds.resize(batch);
    ring->sizes.resize(batch);
    return std::unique_ptr<UringReader>(new UringReader(std::move(ring), batch));
}

UringReader::UringReader(std::unique_ptr<Ring> ring, unsigned batch) : m_ring(std::move(ring)), m_batch(batch) {}

UringReader::~UringReader() {
    Drain();
}

void UringReader::Drain() {
    if (m_ring->failed) {
        return;
    }
    m_ring->Complete(
        0, [](std::size_t, int) {}, true);
}

bool UringReader::ReadBatch(std::vector<Item>& items, std::size_t n, std::size_t largest, GrowingBuffer& arena,
                            Folder folder) {
    Ring& r = *m_ring;
    if (n > m_batch || r.failed) {
        return false;
    }
    if (!r.OpenAll(items.data(), n, folder)) {
        r.CloseNow(n);
        return false;
    }
    const std::size_t total = r.TakeStatus(items.data(), n, largest);
    if (!r.ReadAll(items.data(), n, total, arena)) {
        r.CloseNow(n);
        return false;
    }
    r.FinishAndClose(items.data(), n);
    return true;
}

} // namespace collection::detail
