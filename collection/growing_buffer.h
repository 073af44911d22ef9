#pragma once
// Storage that only grows, kept from file to file so that reading one allocates nothing once it
// is as large as the largest seen. Internal to the collection library.
//
//   GrowingBuffer buffer;
//   char* p = buffer.Reserve(n); // room for n bytes; what was there before is not kept
//   buffer.Trim(16 << 20);       // gives the storage back when it holds more than 16 MB

#include <cstddef>
#include <memory>

namespace collection::detail {

class GrowingBuffer {
  public:
    /// Room for `n` bytes, at least twice the room before when it must grow. The bytes held
    /// before are lost when it grows.
    char* Reserve(std::size_t n);
    /// Gives the storage back when it holds more than `keep` bytes.
    void Trim(std::size_t keep);

  private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
};

} // namespace collection::detail
