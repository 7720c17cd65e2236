#pragma once

#include <memory>
#include <vector>

class QString;
class TextExtractor;
class TextRecogniser;
struct ConverterOptions;

// The extractors that the ingest consults, asked in the order they were added.
class TextExtractorRegistry
{
public:
    TextExtractorRegistry();
    ~TextExtractorRegistry();
    TextExtractorRegistry(const TextExtractorRegistry &) = delete;
    TextExtractorRegistry &operator=(const TextExtractorRegistry &) = delete;

    // Every extractor the ingest knows. The image and PDF extractors recognise text with
    // `recogniser`, which must outlive the registry.
    static std::unique_ptr<TextExtractorRegistry> standard(const TextRecogniser &recogniser,
                                                           const ConverterOptions &converters);

    void add(std::unique_ptr<TextExtractor> extractor);
    // The first extractor that reads `extension`, or nullptr. Scanners and cameras write
    // "SCAN.PDF" and "IMG_0001.JPG": the case of the extension does not matter.
    const TextExtractor *extractorFor(const QString &extension) const;

private:
    std::vector<std::unique_ptr<TextExtractor>> m_extractors;
};
