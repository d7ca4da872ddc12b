#include "patterns/PatternFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "patterns/FormatGuess.h"
#include "patterns/ListFileFormat.h"
#include "patterns/PatternFormats.h"
#include "patterns/PlainTextFormat.h"

namespace patternfile {

namespace {

Refusal tooLarge() {
    return Refusal{"it is larger than " + std::to_string(kMaxFileBytes >> 20) +
                   " MB, more than a pattern file holds"};
}

}  // namespace

// Looked at before it is opened, and opened without waiting, so that a pipe cannot block
// the open and a device cannot stream without end.
Result<std::string> readFileBytes(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return Refusal{"it cannot be opened"};
    }
    if (S_ISDIR(status.st_mode)) {
        return Refusal{"it is a folder"};
    }
    if (!S_ISREG(status.st_mode)) {
        return Refusal{"it is not a regular file"};
    }
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileBytes) {
        return tooLarge();
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Refusal{"it cannot be opened"};
    }
    std::string bytes;
    Result<std::string> read = Refusal{"it cannot be read"};
    // Checked again on what was opened: the name may have changed hands in between.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        read = Refusal{"it is not a regular file"};
    } else {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                break;
            }
            if (got == 0) {
                read = std::move(bytes);
                break;
            }
            // A file that grows while it is read is held to the same limit.
            if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileBytes) {
                read = tooLarge();
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return read;
}

Format formatFor(std::string_view fileName, std::string_view bytes) {
    return guessFormat(fileName, toUtf8(bytes));
}

const char* formatName(Format format) {
    return patternFormat(format).name();
}

Result<Contents> read(std::string_view bytes, Format format) {
    return patternFormat(format).read(toUtf8(bytes));
}

Result<Contents> readFile(const std::string& path) {
    Result<std::string> bytes = readFileBytes(path);
    if (!bytes) {
        return Refusal{bytes.why()};
    }
    // Made UTF-8 once: a second pass would drop a second byte-order mark.
    const std::string text = toUtf8(bytes.value());
    return patternFormat(guessFormat(path, text)).read(text);
}

Result<std::string> writePlainText(const std::vector<std::string>& siteswaps) {
    return PlainTextFormat::write(siteswaps);
}

std::string writeListFile(const std::vector<std::string>& siteswaps) {
    return ListFileFormat::write(siteswaps);
}

}  // namespace patternfile
