/*
 * Reads and writes the user's list file through the patterns reader in its list-file format,
 * converting between the application's ListEntry values and patternfile entries. load parses the
 * file into entries, their siteswap strings and its routines. When the file cannot be opened or
 * parsed, or some of its items were skipped, load copies it aside with keepCopy and puts a message
 * for the user in the result. save creates the folder, copies aside any existing file that parse
 * does not accept whole, and only then writes the serialized bytes through OutputFile::save.
 */
#include "app/SiteSwapListFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <string>
#include <string_view>
#include <vector>

#include "export/OutputFile.h"
#include "patterns/ListFileFormat.h"
#include "patterns/PatternFile.h"

namespace SiteSwapListFile {

namespace {

// The bytes are viewed, not copied, for the length of the read; fixing the list-file format here
// makes load and holdsSomethingElse judge a file the same way.
Result<patternfile::Contents> parse(const QByteArray& bytes) {
    return patternfile::read(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        patternfile::Format::ListFile);
}

// QString::fromStdString drops a U+FEFF at the start of a string, taking it for a
// byte-order mark; a list entry is text, all of it.
QString fromUtf8(const std::string& text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

// An entry with its own text is written with that text as the siteswap and this program's spelling
// as the stored form; load reverses this, taking storedForm as the siteswap and the written
// siteswap as text only when a stored form was present.
QByteArray serialized(const QList<ListEntry>& entries,
                      const std::vector<patternfile::RoutineItem>& routines) {
    std::vector<patternfile::Entry> list(static_cast<std::size_t>(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const ListEntry& from = entries[i];
        patternfile::Entry& entry = list[static_cast<std::size_t>(i)];
        // An empty text means the entry is written as this program spells it, with no stored form.
        if (from.text.isEmpty()) {
            entry.siteswap = from.siteswap.toStdString();
        } else {
            entry.siteswap = from.text.toStdString();
            entry.stored = from.siteswap.toStdString();
        }
        entry.title = from.title.toStdString();
        entry.style = from.style.toStdString();
        // The other members pass through unchanged, so what load took from the file is written
        // back with the entry.
        entry.otherMembers = from.otherMembers;
    }
    const std::string bytes = patternfile::ListFileFormat::write(list, routines);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString path() {
    return QDir(QDir::homePath()).filePath(QStringLiteral("Documents/SiteSwapList.juggle"));
}

// On failure ok is false and the bytes are empty, so callers must test ok: an unreadable file and
// an empty one both give empty bytes.
static QByteArray contents(const QString& filePath, bool* ok) {
    QFile file(filePath);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

static QString copyMessage(const QString& filePath, const QString& problem,
                           const Result<QString>& copy, const QString& instead) {
    if (!copy) {
        return QStringLiteral(
                   "The siteswap list %1 %2, and no copy of it could be made. %3; the file is "
                   "left as it is and will not be replaced.")
            .arg(QDir::toNativeSeparators(filePath), problem, instead);
    }
    return QStringLiteral("The siteswap list %1 %2. It was copied to %3. %4.")
        .arg(QDir::toNativeSeparators(filePath), problem, QDir::toNativeSeparators(copy.value()),
             instead);
}

// The plain ".unreadable" name is used when it is free. When it exists and already holds the same
// bytes as the file, nothing is copied and its path is returned, so loading the same bad file
// again makes no second copy. Otherwise the copy gets a name ending in the local time down to
// milliseconds.
Result<QString> keepCopy(const QString& filePath) {
    QString copy = filePath + QStringLiteral(".unreadable");
    if (QFileInfo::exists(copy)) {
        bool readOriginal = false;
        bool readCopy = false;
        const QByteArray original = contents(filePath, &readOriginal);
        // Both reads must succeed: a copy that cannot be read never counts as a match, even though
        // its empty bytes could equal an empty original.
        if (readOriginal && contents(copy, &readCopy) == original && readCopy) {
            return copy;  // kept already, at start-up
        }
        // An earlier copy may be the only one of other lost data: never replace it.
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        copy = filePath + QStringLiteral(".unreadable-") + stamp;
    }
    QFile file(filePath);
    // QFile::copy refuses to overwrite an existing file, so a clash with the chosen name fails
    // instead of replacing it.
    if (!file.copy(copy)) {
        return Refusal{file.errorString().toStdString()};
    }
    return copy;
}

// A missing file gives Source::Missing, with no message and nothing copied. A file that parses
// gives Source::File even when items were skipped; the entries read are kept and the message names
// the copy. A file that cannot be opened or parsed gives Source::Unreadable with no entries.
Loaded load(const QString& filePath) {
    Loaded loaded;
    QFile file(filePath);
    if (!file.exists()) {
        return loaded;
    }
    QString reason;
    if (file.open(QIODevice::ReadOnly)) {
        const Result<patternfile::Contents> parsed = parse(file.readAll());
        file.close();
        if (parsed) {
            loaded.source = Loaded::Source::File;
            for (const patternfile::Entry& entry : parsed->entries) {
                // storedForm, this program's spelling, becomes the siteswap and so the row's key;
                // the text as written in the file is kept only when the file held a stored form.
                ListEntry listed{fromUtf8(entry.storedForm()),
                                 fromUtf8(entry.title),
                                 fromUtf8(entry.style),
                                 {},
                                 entry.otherMembers};
                if (!entry.stored.empty()) {
                    listed.text = fromUtf8(entry.siteswap);
                }
                // strings stays parallel to entries, one siteswap for each.
                loaded.strings.append(listed.siteswap);
                loaded.entries.append(std::move(listed));
            }
            loaded.routines = parsed->routines;
            const int skipped = parsed->skippedItems;
            if (skipped > 0) {
                loaded.message = copyMessage(
                    filePath,
                    skipped == 1 ? QStringLiteral("holds an item that is not text")
                                 : QStringLiteral("holds %1 items that are not text").arg(skipped),
                    keepCopy(filePath), QStringLiteral("Its siteswaps are shown"));
            }
            return loaded;
        }
        // Reached only when the file opened but did not parse; an open failure takes the else
        // branch.
        reason = QString::fromStdString(parsed.why());
    } else {
        reason = file.errorString();
    }
    // keepCopy is tried for both failures, and its result picks which wording copyMessage uses.
    loaded.source = Loaded::Source::Unreadable;
    loaded.message =
        copyMessage(filePath, QStringLiteral("could not be read (%1)").arg(reason),
                    keepCopy(filePath), QStringLiteral("The built-in list is shown instead"));
    return loaded;
}

// True when the file at filePath exists and is not a list that parse accepts.
static bool holdsSomethingElse(const QString& filePath) {
    QFile file(filePath);
    if (!file.exists()) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return true;
    }
    const Result<patternfile::Contents> parsed = parse(file.readAll());
    // A list with skipped items counts as something else as well: writing it back from its entries
    // alone would lose those items.
    return !parsed || parsed->skippedItems > 0;
}

Result<> save(const QString& filePath, const QStringList& strings) {
    QList<ListEntry> entries;
    entries.reserve(strings.size());
    for (const QString& string : strings) {
        entries.append(ListEntry::plain(string));
    }
    return save(filePath, entries);
}

Result<> save(const QString& filePath, const QList<ListEntry>& entries,
              const std::vector<patternfile::RoutineItem>& routines) {
    const QFileInfo info(filePath);
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(info.absolutePath())) {
        return Refusal{QStringLiteral("the folder %1 could not be created")
                           .arg(QDir::toNativeSeparators(info.absolutePath()))
                           .toStdString()};
    }
    // Only a file that parse does not accept whole is copied first; a missing file or an accepted
    // list is replaced without a copy.
    if (holdsSomethingElse(filePath) && !keepCopy(filePath)) {
        return Refusal{QStringLiteral("%1 holds something that is not a siteswap list and no copy "
                                      "of it could be made, so it was not replaced")
                           .arg(QDir::toNativeSeparators(filePath))
                           .toStdString()};
    }
    const QByteArray bytes = serialized(entries, routines);
    // OutputFile takes a std::string path, so the path is encoded with the platform's file-name
    // encoding.
    return OutputFile::save(
        QFile::encodeName(filePath).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace SiteSwapListFile
