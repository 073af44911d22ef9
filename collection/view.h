#pragma once
// What the collection logic needs of the HTML view. THtmlView implements it; tests fake it.
// All texts are Windows-1252 bytes.

#include <string>

namespace collection {

class DocumentView {
  public:
    virtual ~DocumentView() = default;

    /// Full path of the page file shown, as it was given to OpenDocumentFile, without any "#"
    /// part; "" after ShowHtmlText with an empty reference name and before anything was shown.
    virtual std::string DocumentFileName() const = 0;

    /// Shows `html` given as a string; DocumentFileName becomes `referenceName`.
    virtual void ShowHtmlText(const std::string& html, const std::string& referenceName) = 0;

    /// Opens and shows the HTML file at `path` (stored backslashes allowed); afterwards
    /// DocumentFileName is `path`. A missing file throws "Can't locate file: " + path (with
    /// "/" for every "\", as the file system saw it) and leaves the view as it was; an
    /// unreadable one throws as well.
    virtual void OpenDocumentFile(const std::string& path) = 0;
};

} // namespace collection
