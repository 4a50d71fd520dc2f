#include "scrivlet/core/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "scrivlet/core/large_buffers.h"
#include "scrivlet/core/utf8.h"

namespace scrivlet {
namespace {

Error openFailure(const std::string& path, const std::string& reason) {
    return Error{"failed to open file at path: " + path + " with error: " + reason};
}

Error writeFailure(const std::string& path, const std::string& reason) {
    return Error{"failed to write file at path: " + path + " with error: " + reason};
}

std::string systemError(int code) {
    return std::strerror(code);
}

// Read and handed on in parts this long: work on the first can start while the rest is read.
// The first parts are shorter, each twice the one before, so that the first arrives at once
// and the page, busy with one part, never waits long for the next: the page's code, cold at
// first, runs its slowest on little text.
constexpr std::size_t kReadPartBytes = 512 * 1024;
constexpr std::size_t kFirstPartBytes = 64 * 1024;

// 64 KB, 128 KB, 256 KB, then 512 KB.
std::size_t partBytes(std::size_t partIndex) {
    return std::min(kFirstPartBytes << std::min<std::size_t>(partIndex, 3), kReadPartBytes);
}

FileStamp stampFrom(const struct stat& info) {
    return FileStamp{
        .modifiedNs =
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
        .size = static_cast<std::int64_t>(info.st_size),
    };
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

Result<void> writeAll(int fd, std::span<const std::uint8_t> bytes, const WriteFault* fault) {
    const bool failing = fault != nullptr && fault->failAfterBytes < bytes.size();
    const std::span<const std::uint8_t> part = failing ? bytes.first(fault->failAfterBytes) : bytes;
    std::size_t written = 0;
    while (written < part.size()) {
        const ssize_t done = ::write(fd, part.data() + written, part.size() - written);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            return Error{systemError(errno)};
        }
        written += static_cast<std::size_t>(done);
    }
    if (failing) {
        return Error{systemError(ENOSPC)};
    }
    return {};
}

}  // namespace

Result<DocumentText> readDocumentText(const std::string& path, const TextReceiver& onText) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        return openFailure(path, systemError(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return openFailure(path, systemError(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        return openFailure(path, systemError(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        return openFailure(path, "not a regular file");
    }
    if (info.st_size > kMaxDocumentBytes) {
        return openFailure(path, "the file is larger than 64 MB");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    std::string bytes;
    reserveLarge(bytes, size);
    DocumentTextDecoder decoder;
    std::size_t filled = 0;
    bool complete = false;
    for (std::size_t part = 0; !complete; ++part) {
        const std::size_t wanted = std::min(partBytes(part), size - filled);
        // Sized part by part: filling the whole buffer first would hold back the first part
        // (10 MB of fresh memory is 10 to 30 ms here).
        bytes.resize(filled + wanted);
        const ssize_t got = wanted == 0 ? 0 : ::read(fd.get(), bytes.data() + filled, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return openFailure(path, systemError(errno));
        }
        // Short of the size it had, the file shrank while it was read.
        complete = got == 0 || filled + static_cast<std::size_t>(got) == size;
        // A NUL byte anywhere: the page's text could not hold the rest, and a save would cut it
        // off. Text given out before one is found is to be dropped with the failure.
        if (std::memchr(bytes.data() + filled, 0, static_cast<std::size_t>(got)) != nullptr) {
            return openFailure(path, "the file holds binary data, not text");
        }
        filled += static_cast<std::size_t>(got);
        const std::string_view text =
            decoder.decodeMore(std::string_view(bytes).substr(0, filled), complete);
        if (!text.empty()) {
            onText(text);
        }
    }
    bytes.resize(filled);
    return DocumentText{.text = decoder.finish(std::move(bytes)), .stamp = stampFrom(info)};
}

Result<DocumentText> readDocumentText(const std::string& path) {
    return readDocumentText(path, [](std::string_view) {});
}

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return stampFrom(info);
}

std::string followLinks(const std::string& path) {
    std::string current = path;
    // The same bound the kernel uses for link chains.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return current;
        }
        target.resize(static_cast<std::size_t>(length));
        current = target.starts_with('/') ? target : folderOf(current) + "/" + target;
    }
    return current;
}

Result<FileStamp> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                      const WriteFault* fault) {
    const std::string target = followLinks(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        return openFailure(path, systemError(EISDIR));
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        return openFailure(path, "not a regular file");
    }
    // A file nobody may write is read-only on purpose, even for an administrator.
    if (exists && (::access(target.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0)) {
        return openFailure(path, systemError(EACCES));
    }
    const std::string folder = folderOf(target);
    std::string temporary = folder + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return openFailure(path, systemError(errno));
    }
    const auto discard = [&](const std::string& reason) {
        ::close(fd.release());
        ::unlink(temporary.c_str());
        return writeFailure(path, reason);
    };
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd.get(), mode) != 0) {
        return discard(systemError(errno));
    }
    if (exists && ::geteuid() == 0) {
        // Only an administrator can hand the file back to its owner; others own what they write.
        (void)::fchown(fd.get(), existing.st_uid, existing.st_gid);
    }
    if (Result<void> written = writeAll(fd.get(), bytes, fault); !written) {
        return discard(written.error().message);
    }
    if (::fsync(fd.get()) != 0) {
        return discard(systemError(errno));
    }
    if (::close(fd.release()) != 0) {
        ::unlink(temporary.c_str());
        return writeFailure(path, systemError(errno));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return writeFailure(path, systemError(code));
    }
    // The rename itself reaches the disk with the folder.
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        (void)::fsync(folderFd.get());
    }
    struct stat written {};
    if (::stat(target.c_str(), &written) != 0) {
        return writeFailure(path, systemError(errno));
    }
    return stampFrom(written);
}

}  // namespace scrivlet
