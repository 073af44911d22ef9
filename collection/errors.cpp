#include "collection/errors.h"

#include "collection/folders.h"

namespace collection {

// The file is named as the file system saw it: a stored backslash reached it as "/".
FileOpenError::FileOpenError(const std::string& path) : Error("Cannot open file " + ToFileSystemPath(path)) {}

FileCreateError::FileCreateError(const std::string& path) : Error("Cannot create file " + ToFileSystemPath(path)) {}

ListIndexError::ListIndexError(long long index) : Error("List index out of bounds (" + std::to_string(index) + ")") {}

} // namespace collection
