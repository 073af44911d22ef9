#include "collection/growing_buffer.h"

namespace collection::detail {

char* GrowingBuffer::Reserve(std::size_t n) {
    if (n > m_capacity) {
        const std::size_t grown = m_capacity * 2;
        const std::size_t capacity = n > grown ? n : grown;
        m_data.reset(); // the old block goes first, so the peak is the new block alone
        m_capacity = 0;
        m_data.reset(new char[capacity]);
        m_capacity = capacity;
    }
    return m_data.get();
}

void GrowingBuffer::Trim(std::size_t keep) {
    if (m_capacity > keep) {
        m_data.reset();
        m_capacity = 0;
    }
}

} // namespace collection::detail
