#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "app/ListEntry.h"
#include "base/Result.h"
#include "patterns/RoutineItem.h"

// The list file: the user's ordered list entries in "Documents/SiteSwapList.juggle"
// under the home directory. What a list file is, and how it is read and written, is the
// patterns reader's (patternfile::Format::ListFile), the same for Import and the tool; this
// is where the application keeps it: found, copied aside, replaced atomically.
namespace SiteSwapListFile {

// The list file's path under the current home directory.
QString path();

struct Loaded {
    enum class Source {
        Missing,     // no file: the caller uses its built-in list
        File,        // the strings come from the file
        Unreadable,  // a file that is not a list: it was copied aside (or could not be)
    };
    Source source = Source::Missing;
    QList<ListEntry> entries;
    QStringList strings;  // the entries' siteswaps
    // The routines the file keeps beside the list, in file order.
    std::vector<patternfile::RoutineItem> routines;
    // For the user when Unreadable, or when a list's other items were left out (the file
    // was then copied aside too): what was wrong, where the copy is.
    QString message;
};

Loaded load(const QString& filePath);

// Writes the list atomically, creating the folder when missing: a crash or a full disk
// leaves the old file whole. A file that is not a list is first copied aside; if that
// fails nothing is written. Refused, with the reason, when the list was not written.
// `routines` after the entries.
Result<> save(const QString& filePath, const QList<ListEntry>& entries,
              const std::vector<patternfile::RoutineItem>& routines = {});
// Plain entries, one a string.
Result<> save(const QString& filePath, const QStringList& strings);

// The list file's bytes for these entries and routines, as `save` writes them.
QByteArray serialized(const QList<ListEntry>& entries,
                      const std::vector<patternfile::RoutineItem>& routines = {});

// Copies an unreadable file to "<file>.unreadable" (or a dated name when that exists).
// The copy's path; refused when no copy could be made.
Result<QString> keepCopy(const QString& filePath);

}  // namespace SiteSwapListFile
