#pragma once
// Failures of the collection logic. Each carries the exact text the user sees in
// the default error box, so callers never build messages of their own.

#include <stdexcept>
#include <string>

namespace collection {

class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// "Cannot open file /x/output/lista_nome.txt". Both file errors take the name as built and
/// show it as the file system saw it: "/x/dados/a\b.htm.txt" -> "Cannot open file
/// /x/dados/a/b.htm.txt".
class FileOpenError : public Error {
  public:
    explicit FileOpenError(const std::string& path);
};

/// "Cannot create file /x/output/search.html"
class FileCreateError : public Error {
  public:
    explicit FileCreateError(const std::string& path);
};

/// "List index out of bounds (5)"
class ListIndexError : public Error {
  public:
    explicit ListIndexError(long long index);
};

} // namespace collection
