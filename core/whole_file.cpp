// SPDX-License-Identifier: GPL-3.0-or-later
#include "whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace frames {
namespace {

[[noreturn]] void refuse(Reason reason, std::vector<std::string> values = {})
{
    throw SketchError({reason, std::nullopt, std::move(values)});
}

[[noreturn]] void refuseSystem()
{
    const int error = errno;
    refuse(Reason::System, {std::strerror(error), std::to_string(error)});
}

FileStamp stampFrom(const struct stat &status)
{
    return {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

[[noreturn]] void tooLarge(std::size_t limit)
{
    refuse(Reason::FileTooLarge, {std::to_string(limit >> 20)});
}

// Reads the open file to its end, a regular file or, where pipes are taken, a pipe; at most one
// byte past the limit.
WholeText readOpened(int fd, std::size_t limit, bool pipes, std::size_t padding)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        refuseSystem();
    const bool pipe = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
    if (!S_ISREG(status.st_mode) && !(pipes && pipe))
        refuse(Reason::NotRegular);
    // A pipe's writer is waited for: it has more to say.
    if (pipe && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refuseSystem();
    WholeText text;
    text.stamp = stampFrom(status);
    if (std::uint64_t(status.st_size) > limit)
        tooLarge(limit);
    // The size may change while reading: read at most one byte past the limit. The padding is
    // there from the start, so that the text is not copied to make room for it, and the buffer
    // is left as it is until read into.
    std::size_t room = pipe ? std::size_t(64) << 10 : std::size_t(status.st_size) + 1;
    text.bytes.reset(new char[room + padding]);
    for (;;) {
        if (text.size == room) {
            if (room > limit)
                tooLarge(limit);
            room = std::min(room * 2, limit + 1);
            std::unique_ptr<char[]> more(new char[room + padding]);
            std::memcpy(more.get(), text.bytes.get(), text.size);
            text.bytes = std::move(more);
        }
        const ssize_t got = ::read(fd, text.bytes.get() + text.size, room - text.size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuseSystem();
        if (got == 0)
            break;
        text.size += std::size_t(got);
    }
    std::memset(text.bytes.get() + text.size, 0, padding);
    return text;
}

// The file that path leads to once the links of its last part are followed, so that a save
// through a link replaces what the link points at and keeps the link.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            errno = error.value();
            refuseSystem();
        }
        if (target.is_relative()) {
            const std::size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                   target.string();
        } else {
            path = target.string();
        }
    }
    errno = ELOOP;
    refuseSystem();
}

// A save writes its new file under a name made from the file's own, and holds a lock on it while
// it writes: a file of that name that nobody holds and that is not brand new was left by a save
// that was killed.
void removeLeftovers(const std::string &folder, const std::string &prefix)
{
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6)
            continue;
        const std::string leftover = folder + std::string(name);
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            now - std::chrono::seconds(status.st_mtim.tv_sec) > std::chrono::seconds(2) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(leftover.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

void writeFileWhole(const std::string &named, std::string_view bytes)
{
    const std::string path = followLinks(named);
    // An existing file keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            refuse(Reason::NotRegular);
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The new file's name within the file system's 255 bytes, cut at a character's boundary.
    std::string base = path.substr(folder.size());
    if (base.size() > 200) {
        std::size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base.resize(cut);
    }
    const std::string prefix = "." + base + ".frames-save-";
    removeLeftovers(folder, prefix);
    std::string temporary = folder + prefix + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        refuseSystem();
    // Held until the file is closed, or the process ends.
    ::flock(fd, LOCK_EX);
    const auto fail = [&] {
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        errno = saved;
        refuseSystem();
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = ENOSPC;
            fail();
        }
        done += std::size_t(wrote);
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail();
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        refuseSystem();
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        refuseSystem();
    }
}

std::optional<FileStamp> stampOf(const std::string &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return stampFrom(status);
}

WholeText readWhole(const std::string &path, std::size_t limit, bool pipes, std::size_t padding)
{
    // Not blocking on open, so that a FIFO without a writer is refused (or, where pipes are
    // read, found empty), not waited on.
    const int fd = pipes && path == "-" ? ::dup(STDIN_FILENO)
                                        : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuseSystem();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    return readOpened(fd, limit, pipes, padding);
}

} // namespace frames
