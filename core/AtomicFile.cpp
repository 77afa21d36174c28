/*
 * Writes and reads whole files, the writer through POSIX calls and the reader through stdio. The
 * writer carries one success flag from write to fsync, close and rename, so the first failure
 * skips the rename and ends in removing the temporary. The reader collects blocks and judges
 * success only after the last one.
 */
#include "core/AtomicFile.hpp"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/" and a bare "b.txt" gives ".", so the result can be
// opened as a directory.
std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

constexpr mode_t kFileMode = 0644;

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view text)
{
    const std::string tempPath = path + ".tmp";
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        return false;
    }
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action kills the
    // program; ignored, the write fails with EFBIG and is reported instead.
    std::signal(SIGXFSZ, SIG_IGN);
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        // write may take fewer bytes than asked: if 6 of 10 go out, the next turn asks for the
        // remaining 4 from offset 6.
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) {
            ok = false;
        } else {
            done += static_cast<std::size_t>(wrote);
        }
    }
    // Must come before the rename, or the new name could reach the disk ahead of its data.
    ok = ok && ::fsync(fd) == 0;
    // close stands left of && so that the descriptor is released even after an earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a valid file anyway.
    const int directory = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // Cleared only once the file is open: a failed open leaves the caller's text as it was, a
    // failed read leaves the part read so far.
    text.clear();
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        text.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

}  // namespace core
