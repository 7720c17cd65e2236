#pragma once

// The archive's two text-recognition settings, handed in by whoever owns the settings.
struct RecognitionOptions
{
    // ocrLanguageKind: 1 English, 2 German, any other value the recogniser's default.
    int languageKind = 0;
    // ocrPrioritiseAccuracy: YES the accurate level, NO the fast one.
    bool prioritiseAccuracy = true;
};
