/*
 * Bundles the recognition and converter settings handed to an ingest.
 */
#pragma once

#include "import/RecognitionOptions.h"
#include "import/extract/ConverterOptions.h"

struct IngestOptions
{
    RecognitionOptions recognition;
    ConverterOptions converters;
};
