#pragma once
// Back and forward history: two stacks of the view's document file names (top = last entry).
//
//   shown home; RecordPage -> open A; RecordPage -> open B     listVolta = {home, A}
//   GoBack    -> listVai = {B}, opens A,  listVolta = {home}
//   GoForward -> listVolta = {home, A}, opens B, listVai = {}

#include "collection/view.h"

#include <string>
#include <vector>

namespace collection {

class PageHistory {
  public:
    /// Pushes the view's DocumentFileName onto the back history, unconditionally.
    void RecordPage(const DocumentView& view);
    /// One step back; every failure inside is swallowed (the top stays for the next try).
    void GoBack(DocumentView& view) noexcept;
    /// One step forward, the mirror image of GoBack.
    void GoForward(DocumentView& view) noexcept;

    const std::vector<std::string>& listVolta() const { return m_volta; }
    const std::vector<std::string>& listVai() const { return m_vai; }

  private:
    std::vector<std::string> m_volta;
    std::vector<std::string> m_vai;
};

} // namespace collection
