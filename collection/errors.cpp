#include "collection/errors.h"

namespace collection {

FileOpenError::FileOpenError(const std::string& path) : Error("Cannot open file " + path) {}

FileCreateError::FileCreateError(const std::string& path) : Error("Cannot create file " + path) {}

ListIndexError::ListIndexError(long long index) : Error("List index out of bounds (" + std::to_string(index) + ")") {}

} // namespace collection
