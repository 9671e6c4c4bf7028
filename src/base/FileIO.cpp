#include "base/FileIO.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/uio.h>
#endif
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
constexpr int kCreateFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
constexpr int kNewFileMode = _S_IREAD | _S_IWRITE;
#else
// O_EXCL refuses any existing name, a link included; O_NOFOLLOW says so twice.
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr int kNewFileMode = 0666; // less the umask, as any new file
#endif
constexpr int kNameTries = 16;
// The longest name a folder holds, in bytes, on the file systems in use,
// and the longest path the system opens.
constexpr size_t kMaxNameBytes = 255;
#ifdef _WIN32
constexpr size_t kMaxPathBytes = MAX_PATH - 1;
constexpr const char* kSeparators = "/\\";
#else
constexpr size_t kMaxPathBytes = PATH_MAX - 1;
constexpr const char* kSeparators = "/";
#endif
#ifdef _WIN32
constexpr int kReadFlags = _O_RDONLY | _O_BINARY;
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC;
#endif
#ifdef _WIN32
// One read asks for at most this, which _read takes.
constexpr size_t kReadChunk = size_t(1) << 30;
#endif

std::string Reason() {
    return std::strerror(errno);
}

bool FlushToDisk(int fd) {
#ifdef _WIN32
    return ::_commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// Windows' rename refuses an existing target; replacing is what is wanted.
bool ReplaceWith(const std::string& temp, const std::string& path) {
#ifdef _WIN32
    return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(temp.c_str(), path.c_str()) == 0;
#endif
}

// A name beside path that nobody can guess, so that no other save and no
// planted file or link can stand in its place.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    char suffix[40];
    const int suffixBytes = std::snprintf(suffix, sizeof suffix, ".%08x%08x.orvo-tmp", random(),
                                          random() ^ counter.fetch_add(1));
    // A file whose own name fills what the folder takes, or whose path
    // fills what the system takes, leaves no room for the suffix: so much of
    // its name is kept as leaves room, cut at a whole character.
    const size_t slash = path.find_last_of(kSeparators);
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t pathRoom = kMaxPathBytes > nameStart ? kMaxPathBytes - nameStart : 0;
    const size_t nameRoom = std::min(kMaxNameBytes, pathRoom);
    const size_t suffixRoom = static_cast<size_t>(suffixBytes);
    const size_t room = nameRoom > suffixRoom ? nameRoom - suffixRoom : 0;
    size_t kept = path.size() - nameStart;
    if (kept > room) {
        kept = room;
        while (kept > 0 && (static_cast<unsigned char>(path[nameStart + kept]) & 0xC0) == 0x80)
            --kept;
    }
    return path.substr(0, nameStart + kept) + suffix;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        auto written = ::write(fd, bytes.data(), static_cast<unsigned>(bytes.size()));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The temporaries being written, where a signal handler may find them.
// Saves beyond as many at once are not tracked.
constexpr int kTrackedTemporaries = 1024;
std::atomic<const char*> gTemporaries[kTrackedTemporaries];

int Track(const std::string& temp) {
    for (int i = 0; i < kTrackedTemporaries; ++i) {
        const char* none = nullptr;
        if (gTemporaries[i].compare_exchange_strong(none, temp.c_str()))
            return i;
    }
    return -1;
}

void Untrack(int& slot) {
    if (slot >= 0)
        gTemporaries[slot].store(nullptr);
    slot = -1;
}

#ifndef _WIN32
extern "C" void RemoveTemporariesAndStop(int signal) {
    for (std::atomic<const char*>& slot : gTemporaries)
        if (const char* temp = slot.load())
            ::unlink(temp);
    // Then ends as the signal would have, so that the shell sees how.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}
#endif

// The folder part of a path, "." for a bare name.
std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// What stands at the name a save replaces, looked at once for all of the
// save's checks and for the permissions and owner the new file takes.
struct TReplacedFile {
    bool regular = false; // a regular file itself, not a link to one
    // A device, pipe or socket, which a save would replace with a file:
    // /dev/null named as an output, say.
    bool special = false;
#ifndef _WIN32
    struct stat st {};
#endif
};

TReplacedFile LookAtReplaced(const std::string& path) {
    TReplacedFile file;
#ifndef _WIN32
    if (::lstat(path.c_str(), &file.st) == 0) {
        file.regular = S_ISREG(file.st.st_mode);
        file.special = !file.regular && !S_ISDIR(file.st.st_mode) && !S_ISLNK(file.st.st_mode);
    }
#else
    (void)path;
#endif
    return file;
}

// The permissions a temporary is made with: no wider than the file it
// replaces, which it takes exactly once made. Made with those of a new file,
// the copy of a private file could be opened by others before it narrowed,
// and read once written.
int CreationMode(const TReplacedFile& old) {
#ifndef _WIN32
    if (old.regular)
        return static_cast<int>(old.st.st_mode & kNewFileMode);
#else
    (void)old;
#endif
    return kNewFileMode;
}

// Creates the temporary exclusively; -1 when no name could be had.
int CreateTemporary(const std::string& path, int mode, std::string& temp) {
    for (int i = 0; i < kNameTries; ++i) {
        temp = TemporaryName(path);
        int fd = ::open(temp.c_str(), kCreateFlags, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

#ifndef _WIN32
// The system itself gives up after as many.
constexpr int kMaxLinks = 40;
#endif

// The file a save of path writes: the one its links lead to in the end, so
// that they stay links. A link to nothing leads to the file it names, which
// the save then makes. False, with reason set, when the links cannot be
// followed to an end.
bool FollowLinks(const std::string& path, std::string& target, std::string& reason) {
    target = path;
#ifndef _WIN32
    for (int hops = 0;; ++hops) {
        struct stat st;
        const bool there = ::lstat(target.c_str(), &st) == 0;
        const bool circle = !there && errno == ELOOP; // in a folder on the way
        if (!there && !circle)
            return true; // nothing there: the save makes it, or tells why not
        if (!circle && !S_ISLNK(st.st_mode))
            return true;
        if (circle || hops == kMaxLinks) {
            reason = "its links lead round in a circle";
            return false;
        }
        std::error_code failure;
        const std::string to = std::filesystem::read_symlink(target, failure).string();
        if (failure) {
            reason = failure.message();
            return false;
        }
        // A relative link names a file beside itself.
        const size_t slash = target.rfind('/');
        target = (!to.empty() && to.front() == '/') || slash == std::string::npos
                     ? to
                     : target.substr(0, slash + 1) + to;
    }
#else
    (void)reason;
    return true;
#endif
}

// Whether the user made the file read-only. Root may write any file, so
// the mode is looked at too: a file that nobody may write stays unwritten.
bool IsReadOnly(const std::string& path, const TReplacedFile& file) {
#ifdef _WIN32
    (void)file;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    if (!file.regular)
        return false;
    return (file.st.st_mode & 0222) == 0 ||
           (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
#endif
}

// Gives the new file the owner, group and permissions of the one it
// replaces. A link that is replaced gives none: what it leads to is not the
// file being replaced.
bool KeepMode(int fd, const TReplacedFile& file) {
#ifdef _WIN32
    (void)fd;
    (void)file;
    return true;
#else
    if (!file.regular)
        return true;
    const struct stat& old = file.st;
    struct stat made;
    // Saved by root, a user's file would become root's, which its user could
    // then no longer write; a shared file would leave its group. Who may not
    // give a file away still keeps its group when they belong to it. Before
    // the mode, since a change of owner clears the set-user bits.
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
#endif
}

std::string QuotedList(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "\"" : ", \"") + path + "\"";
    return text;
}

// Reads the whole regular file, of at most maxBytes, into the buffer of its
// size that makeBuffer gives; false, with error set, otherwise.
template <class TMakeBuffer>
bool ReadFileInto(const std::string& path, size_t maxBytes, std::string& error,
                  TMakeBuffer makeBuffer) {
    TReadFile file;
    if (!file.Open(path, maxBytes, error))
        return false;
    const TReadFile::TPiece whole = {makeBuffer(static_cast<size_t>(file.Size())),
                                     static_cast<size_t>(file.Size())};
    return file.ReadAt(0, &whole, 1, error);
}

#ifndef _WIN32
// At most this many pieces go to one preadv.
constexpr size_t kMaxPiecesARead = 1024;
#endif

} // namespace

int OpenWithoutWaiting(const std::string& path) {
#ifdef _WIN32
    return ::_open(path.c_str(), kReadFlags);
#else
    // Reads of a regular file take no notice of O_NONBLOCK, and anything
    // else is refused, so the flag is left as it is: clearing it cost two
    // calls to the system a file, which reading many small files felt.
    return ::open(path.c_str(), kReadFlags | O_NONBLOCK);
#endif
}

FILE* FOpenWithoutWaiting(const std::string& path) {
    const int fd = OpenWithoutWaiting(path);
    if (fd < 0)
        return nullptr;
#ifdef _WIN32
    FILE* file = ::_fdopen(fd, "rb");
#else
    FILE* file = ::fdopen(fd, "rb");
#endif
    if (!file)
        ::close(fd);
    return file;
}

bool IsRegularFile(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

TReadFile::~TReadFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool TReadFile::Open(const std::string& path, size_t maxBytes, std::string& error) {
    path_ = &path;
    // The descriptor itself: a stream's buffer would cost a second stat and
    // a copy of what the read can place straight where it belongs.
    fd_ = OpenWithoutWaiting(path);
    if (fd_ < 0) {
        error = "Cannot open \"" + path + "\": " + Reason() + ".";
        return false;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "\"" + path + "\" is not a readable file.";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "\"" + path + "\" is too large to open.";
        return false;
    }
    size_ = static_cast<unsigned long long>(st.st_size);
    return true;
}

bool TReadFile::ReadAt(unsigned long long offset, const TPiece* pieces, size_t count,
                       std::string& error) {
    size_t piece = 0, done = 0; // the piece being filled, and how much of it is
    while (piece < count) {
        if (done == pieces[piece].size) {
            ++piece;
            done = 0;
            continue;
        }
#ifdef _WIN32
        long long n = -1;
        if (_lseeki64(fd_, static_cast<long long>(offset), SEEK_SET) >= 0)
            n = ::_read(fd_, pieces[piece].data + done,
                        static_cast<unsigned>(std::min(pieces[piece].size - done, kReadChunk)));
#else
        iovec parts[kMaxPiecesARead];
        size_t used = 0;
        for (size_t i = piece; i < count && used < kMaxPiecesARead; ++i, ++used) {
            const size_t skip = i == piece ? done : 0;
            parts[used] = {pieces[i].data + skip, pieces[i].size - skip};
        }
        // one piece costs the system less as a plain read
        ssize_t n =
            used == 1
                ? ::pread(fd_, parts[0].iov_base, parts[0].iov_len, static_cast<off_t>(offset))
                : ::preadv(fd_, parts, static_cast<int>(used), static_cast<off_t>(offset));
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // a fault, or the file grew shorter since its size was taken
            error = "Cannot read \"" + *path_ + "\".";
            return false;
        }
        offset += static_cast<unsigned long long>(n);
        for (size_t left = static_cast<size_t>(n); left > 0;) {
            const size_t taken = std::min(left, pieces[piece].size - done);
            done += taken;
            left -= taken;
            if (done == pieces[piece].size && left > 0) {
                ++piece;
                done = 0;
            }
        }
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code missing;
    return std::filesystem::equivalent(a, b, missing);
}

bool TFileStamp::operator==(const TFileStamp& other) const {
    return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
           inode == other.inode;
}

TFileStamp StampOfFile(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    TFileStamp stamp;
    stamp.exists = true;
    stamp.size = static_cast<long long>(st.st_size);
#ifdef _WIN32
    stamp.modifiedNs = static_cast<long long>(st.st_mtime) * 1000000000LL;
#else
    stamp.modifiedNs =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
#endif
    return stamp;
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    out.clear();
    auto buffer = [&out](size_t size) {
        out.resize(size);
        return &out[0];
    };
    if (ReadFileInto(path, maxBytes, error, buffer))
        return true;
    out.clear();
    return false;
}

char* TFileBytes::Allocate(size_t size) {
    data_.reset(new char[size]); // left as it is: the read fills it
    size_ = size;
    return data_.get();
}

bool ReadWholeFile(const std::string& path, TFileBytes& out, std::string& error, size_t maxBytes) {
    out = TFileBytes();
    if (ReadFileInto(path, maxBytes, error, [&out](size_t size) { return out.Allocate(size); }))
        return true;
    out = TFileBytes();
    return false;
}

TAtomicFileWriter::TAtomicFileWriter(std::string path, TLinkAtName atLink)
    : path_(std::move(path)), target_(path_) {
    if (atLink == TLinkAtName::WriteWhereItLeads && !FollowLinks(path_, target_, refusal_)) {
        target_ = path_;
        Fail();
        return;
    }
    const TReplacedFile replaced = LookAtReplaced(target_);
    if (replaced.special) {
        refusal_ = "it is a device or a pipe, not a file, and a save would put a file in its place";
    } else if (IsReadOnly(target_, replaced)) {
        refusal_ = "the file is read-only";
    } else {
        fd_ = CreateTemporary(target_, CreationMode(replaced), temp_);
        if (fd_ >= 0) {
            tracked_ = Track(temp_);
        } else {
            temp_.clear(); // not made, so never removed: the name may be another's
            // The file itself may well be writable, so "Permission denied"
            // alone would not say what was refused.
            if (errno == EACCES || errno == EPERM)
                refusal_ = "its folder may not be written, and a save makes the new file there "
                           "first (" +
                           Reason() + ")";
            // A folder deleted or renamed while its file was open: "No such
            // file" would speak of the file being saved.
            else if (errno == ENOENT)
                refusal_ = "there is no folder \"" + FolderOfPath(target_) + "\"";
        }
        if (fd_ >= 0 && KeepMode(fd_, replaced))
            return;
    }
    Fail();
}

std::string TAtomicFileWriter::Named() const {
    const std::string named = "\"" + path_ + "\"";
    return target_ == path_ ? named : named + " (a link to \"" + target_ + "\")";
}

TAtomicFileWriter::~TAtomicFileWriter() {
    Untrack(tracked_);
    if (fd_ >= 0)
        ::close(fd_);
    if (!temp_.empty() && !replaced_)
        std::remove(temp_.c_str());
}

void TAtomicFileWriter::Fail() {
    if (failure_ == 0)
        failure_ = errno ? errno : EIO;
}

bool TAtomicFileWriter::Write(std::string_view bytes) {
    if (failure_ == 0 && !WriteAll(fd_, bytes))
        Fail();
    written_ += bytes.size();
    return failure_ == 0;
}

void TAtomicFileWriter::StartWriteBack() {
#ifdef __linux__
    // Only a hint: the flush at the end tells of any failure.
    if (failure_ == 0 && written_ > writeBackFrom_)
        ::sync_file_range(fd_, static_cast<off_t>(writeBackFrom_),
                          static_cast<off_t>(written_ - writeBackFrom_), SYNC_FILE_RANGE_WRITE);
#endif
    writeBackFrom_ = written_;
}

bool TAtomicFileWriter::Finish(std::string& error) {
    if (fd_ >= 0) {
        if (failure_ == 0 && !FlushToDisk(fd_))
            Fail();
        if (::close(fd_) != 0)
            Fail();
        fd_ = -1;
    }
    if (!refusal_.empty()) {
        error = "Cannot save " + Named() + ": " + refusal_ + ".";
        return false;
    }
    if (failure_ != 0) {
        error = "Cannot write " + Named() + ": " + std::strerror(failure_) + ".";
        return false;
    }
    finished_ = true;
    return true;
}

bool TAtomicFileWriter::Replace(std::string& error) {
    if (!finished_ || !ReplaceWith(temp_, target_)) {
        error = "Cannot replace " + Named() + ": " +
                (finished_ ? Reason() : std::string("it was not written in full")) + ".";
        return false;
    }
    replaced_ = true;
    Untrack(tracked_);
    return true;
}

void RemoveTemporariesWhenStopped() {
#ifndef _WIN32
    struct sigaction stop {};
    stop.sa_handler = RemoveTemporariesAndStop;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &stop, nullptr);
    }
#endif
}

bool TAtomicFileGroup::Add(const std::string& path, std::string_view bytes, std::string& error,
                           TLinkAtName atLink) {
    auto writer = std::make_unique<TAtomicFileWriter>(path, atLink);
    writer->Write(bytes);
    if (!writer->Finish(error)) {
        if (failure_.empty())
            failure_ = error;
        return false;
    }
    pending_.push_back(std::move(writer));
    return true;
}

bool TAtomicFileGroup::Commit(std::string& error) {
    if (!failure_.empty()) {
        // Said again, for a caller that shows only what Commit says.
        error = failure_ + " Nothing was written.";
        pending_.clear();
        return false;
    }
    std::vector<std::string> replaced;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i]->Replace(error)) {
            replaced.push_back(pending_[i]->Path());
            continue;
        }
        if (!replaced.empty()) {
            std::vector<std::string> stale;
            for (size_t j = i; j < pending_.size(); ++j)
                stale.push_back(pending_[j]->Path());
            error += " " + QuotedList(replaced) + " was replaced, but " + QuotedList(stale) +
                     " still holds the old contents and no longer matches it.";
        }
        pending_.clear();
        return false;
    }
    pending_.clear();
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         TLinkAtName atLink) {
    TAtomicFileWriter writer(path, atLink);
    writer.Write(bytes);
    return writer.Commit(error);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLinesCRLF(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    char last = folder.back();
    if (last == '/' || last == '\\')
        return folder + name;
    return folder + "/" + name;
}

bool MakeFolders(const std::string& folder, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure)
        error = "Cannot create the folder \"" + folder + "\": " + failure.message() + ".";
    return !failure;
}

TFileComparison::TFileComparison(const std::string& path) {
    std::error_code error;
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    file_ = there ? FOpenWithoutWaiting(path) : nullptr;
    if (file_ && !IsRegularFile(fileno(file_))) {
        std::fclose(file_);
        file_ = nullptr;
    }
    differs_ = there && !file_;
}

TFileComparison::~TFileComparison() {
    if (file_)
        std::fclose(file_);
}

void TFileComparison::Feed(std::string_view piece) {
    if (!file_ || differs_ || piece.empty())
        return;
    if (room_ < piece.size()) {
        buffer_.reset(new char[piece.size()]);
        room_ = piece.size();
    }
    differs_ = std::fread(buffer_.get(), 1, piece.size(), file_) != piece.size() ||
               std::memcmp(buffer_.get(), piece.data(), piece.size()) != 0;
}

bool TFileComparison::Differs() {
    if (file_ && !differs_)
        differs_ = std::fgetc(file_) != EOF || std::ferror(file_);
    return differs_;
}

bool FileHoldsOtherBytes(const std::string& path, std::string_view bytes) {
    TFileComparison comparison(path);
    comparison.Feed(bytes);
    return comparison.Differs();
}
