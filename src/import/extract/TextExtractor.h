#pragma once

class QString;

// One reader of searchable text for a family of file extensions. The ingest picks the
// extractor by extension and knows nothing of the library or program behind it.
class TextExtractor
{
public:
    virtual ~TextExtractor() = default;

    // Whether this extractor reads files with this extension, given in lower case.
    virtual bool canExtract(const QString &extension) const = 0;
    // The file's text; "" when there is none or the file cannot be read. Never throws, never hangs.
    virtual QString extract(const QString &path) const = 0;
};
