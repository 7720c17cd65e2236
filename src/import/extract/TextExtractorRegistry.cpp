/*
 * Builds the ordered list of extractors and picks one by extension. standard() fills the list
 * through add(), and extractorFor() walks it front to back, so the extractor added earlier wins
 * where two accept the same extension. The registry owns the extractors; the bare pointer it hands
 * out is valid only as long as the registry.
 */
#include "import/extract/TextExtractorRegistry.h"

#include "import/extract/DocxTextExtractor.h"
#include "import/extract/HtmlTextExtractor.h"
#include "import/extract/ImageTextExtractor.h"
#include "import/extract/PdfTextExtractor.h"
#include "import/extract/PlainTextExtractor.h"
#include "import/extract/RtfTextExtractor.h"
#include "import/extract/WebArchiveTextExtractor.h"
#include "import/extract/WordTextExtractor.h"

#include <QString>

// Defined here, where TextExtractor is complete: the header only forward-declares it, and
// destroying the vector of unique_ptr needs the full type.
TextExtractorRegistry::TextExtractorRegistry() = default;
TextExtractorRegistry::~TextExtractorRegistry() = default;

std::unique_ptr<TextExtractorRegistry> TextExtractorRegistry::standard(const TextRecogniser &recogniser,
                                                                       const ConverterOptions &converters)
{
    auto registry = std::make_unique<TextExtractorRegistry>();
    registry->add(std::make_unique<PdfTextExtractor>(recogniser, converters));
    registry->add(std::make_unique<ImageTextExtractor>(recogniser));
    registry->add(std::make_unique<WordTextExtractor>(converters));
    registry->add(std::make_unique<DocxTextExtractor>());
    registry->add(std::make_unique<RtfTextExtractor>(converters));
    registry->add(std::make_unique<HtmlTextExtractor>());
    registry->add(std::make_unique<WebArchiveTextExtractor>());
    registry->add(std::make_unique<PlainTextExtractor>());
    return registry;
}

void TextExtractorRegistry::add(std::unique_ptr<TextExtractor> extractor)
{
    // A null is dropped here, so extractorFor() can dereference each entry unchecked.
    if (extractor)
        m_extractors.push_back(std::move(extractor));
}

const TextExtractor *TextExtractorRegistry::extractorFor(const QString &extension) const
{
    // Extractors expect lower case, so "TXT" must become "txt" to match.
    const QString lowerCase = extension.toLower();
    for (const auto &extractor : m_extractors) {
        if (extractor->canExtract(lowerCase))
            return extractor.get();
    }
    return nullptr;
}
