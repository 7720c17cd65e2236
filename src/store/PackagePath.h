#pragma once

#include <QString>
#include <optional>

// Package-relative paths come from the database, which is outside input: a path that would
// lead out of the package counts as missing and is never read or written.
class PackagePath
{
public:
    // The absolute path of `relativePath` inside the package directory `packageRoot`, or nothing
    // when it is empty, absolute, has a ".." component, or passes through a symbolic link that
    // points outside the package (or nowhere). The file itself need not exist. A component
    // missing as stored is looked for in the other Unicode normalisation form (NFC/NFD).
    static std::optional<QString> resolve(const QString &packageRoot, const QString &relativePath);

    // True for a name that is one plain directory entry: not empty, ".", ".." and without "/" or NUL.
    static bool isPlainFileName(const QString &name);
};
