#pragma once
// The type-ahead's lookup: a search by halving over the stored keys, in the user's locale
// collation with case ignored and accents deciding only between otherwise-equal texts.
//
//   keys {ABACATE, BANANA, CAJU}:  FindKey("B") == 1, FindKey("BAN") == 1, FindKey("C") == 2,
//                                  FindKey("Z") == 3 (past the end)
//   keys {JOSE, JOSEF}:            FindKey("JOSÉ") == 1, FindKey("JOSE") == 0
//   keys {A, B, B, B, C}:          FindKey("B") == 2 (the first equal line the halving meets)

#include "collection/line_list.h"

#include <memory>
#include <string_view>

struct UCollator;

namespace collection {

/// Compares Windows-1252 texts by an ICU collator at secondary strength.
class KeyCollator {
  public:
    /// The user's default locale; the POSIX/C locale falls back to the root collation.
    KeyCollator();
    /// A named ICU locale, such as "pt_BR" or "" for the root collation.
    explicit KeyCollator(const char* locale);
    ~KeyCollator();
    KeyCollator(const KeyCollator&) = delete;
    KeyCollator& operator=(const KeyCollator&) = delete;

    /// <0, 0 or >0.
    int Compare(std::string_view a, std::string_view b) const;

  private:
    UCollator* m_collator = nullptr;
};

/// A value from 0 to keys.size(): see the examples above.
std::size_t FindKey(const LineList& keys, std::string_view key, const KeyCollator& collator);

} // namespace collection
