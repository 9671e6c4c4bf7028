// Whole-file reading with a size cap, atomic replacement of a file, and the
// splitting of 8-bit text into lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kDefaultMaxFileBytes = size_t(1) << 30;

bool FileExists(const std::string& path);

// Whether both names lead to one file, by any name or link; false when
// either is not there.
bool IsSameFile(const std::string& a, const std::string& b);

// A file as it stood at one moment, to tell whether another program has
// rewritten or replaced it since.
struct TFileStamp {
    bool exists = false;
    long long size = 0;
    long long modifiedNs = 0;
    unsigned long long inode = 0;

    bool operator==(const TFileStamp& other) const;
    bool operator!=(const TFileStamp& other) const { return !(*this == other); }
};

TFileStamp StampOfFile(const std::string& path);

// Reads the whole file into out. On failure returns false and sets error to a
// sentence naming the file and the reason; out is left empty.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& error,
                   size_t maxBytes = kDefaultMaxFileBytes);

// Opens the file for reading, as open and fopen would, without waiting on
// it: opening a named pipe waits for a program to write to it, which would
// hold Orvo. Callers still refuse what is not a regular file. -1 or null,
// with errno set, when it cannot be opened.
int OpenWithoutWaiting(const std::string& path);
FILE* FOpenWithoutWaiting(const std::string& path);
// Whether the open file is a regular one, as readers want.
bool IsRegularFile(int fd);

// A regular file of at most a given size, open to read its parts where they
// lie, so that a reader can copy each straight to where it belongs instead of
// through a buffer of the whole file.
class TReadFile {
public:
    struct TPiece {
        char* data;
        size_t size;
    };

    TReadFile() = default;
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;
    ~TReadFile();

    // False, with error set as ReadWholeFile sets it, when the file cannot be
    // opened, is not a regular file or holds more than maxBytes. The path is
    // kept by reference, for messages, so it must outlive the reads: a copy
    // cost one allocation a file, which reading many small files felt.
    bool Open(const std::string& path, size_t maxBytes, std::string& error);
    bool Open(std::string&& path, size_t maxBytes, std::string& error) = delete;
    unsigned long long Size() const { return size_; }
    // Fills the pieces one after another from the bytes at offset on; false,
    // with error set, when the file ends or fails first.
    bool ReadAt(unsigned long long offset, const TPiece* pieces, size_t count, std::string& error);

private:
    const std::string* path_ = nullptr;
    int fd_ = -1;
    unsigned long long size_ = 0;
};

// A file's bytes in a buffer that the read fills without zeroing it first,
// for readers of large files that only look at the bytes.
class TFileBytes {
public:
    std::string_view View() const { return {data_.get(), size_}; }
    size_t Size() const { return size_; }
    // A buffer of size bytes in place of any before, its contents unset.
    char* Allocate(size_t size);

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};

// The same into such a buffer; out is left empty on failure.
bool ReadWholeFile(const std::string& path, TFileBytes& out, std::string& error,
                   size_t maxBytes = kDefaultMaxFileBytes);

// What a save does when the name it writes is a link. The user's own files
// are written where their links lead, so the links stay links; a file whose
// name comes from outside, such as a package's block, replaces the link, so
// that a link planted at the name cannot carry the write elsewhere.
enum class TLinkAtName { WriteWhereItLeads, Replace };

// One file's replacement, written in pieces: the bytes go as they come to a
// new temporary file beside the target (created exclusively, never through a
// link, with the mode of the file it replaces); Commit flushes it to disk and
// renames it over the target. A temporary that is not renamed is removed,
// whatever fails. A read-only file, a device or pipe, or links that lead
// round in a circle, are refused and left as they are.
class TAtomicFileWriter {
public:
    explicit TAtomicFileWriter(std::string path,
                               TLinkAtName atLink = TLinkAtName::WriteWhereItLeads);
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
    ~TAtomicFileWriter();

    // False once the temporary could not be made or written; the pieces after
    // that are dropped.
    bool Write(std::string_view bytes);
    // Asks the system to start putting what has been written so far on the
    // disk, without waiting, so that the flush at the end has less left to
    // wait for. Does nothing where the system offers no such request.
    void StartWriteBack();
    // Flushes and closes the temporary. False, with error set and the
    // temporary removed, when any of it could not be written.
    bool Finish(std::string& error);
    // Renames the finished temporary over the target; false, with error set,
    // when it cannot.
    bool Replace(std::string& error);
    bool Commit(std::string& error) { return Finish(error) && Replace(error); }
    const std::string& Path() const { return path_; }

private:
    void Fail();
    // The path in quotes, and where its links lead if they do.
    std::string Named() const;

    std::string path_, target_, temp_;
    std::string refusal_; // why the file may not be replaced at all
    int fd_ = -1;
    int tracked_ = -1; // its place among the temporaries a signal removes
    int failure_ = 0;  // the errno of the first failure
    unsigned long long written_ = 0, writeBackFrom_ = 0;
    bool finished_ = false, replaced_ = false;
};

// Has the signals that end a program (an interrupt, a termination, a
// hang-up) first remove the temporaries of saves still being written, which
// would otherwise stay beside their files; a long extract stopped with
// Ctrl-C left most of a block there. A signal ignored at the call stays
// ignored. The programs call it once, at start-up.
void RemoveTemporariesWhenStopped();

// Files that are replaced together. Each Add writes its bytes, flushed to
// disk, to a temporary as TAtomicFileWriter does; Commit then renames the
// temporaries over their targets in the order added. Temporaries that are
// not renamed are removed, whatever fails.
class TAtomicFileGroup {
public:
    TAtomicFileGroup() = default;
    TAtomicFileGroup(const TAtomicFileGroup&) = delete;
    TAtomicFileGroup& operator=(const TAtomicFileGroup&) = delete;

    // False, with error set, when the temporary cannot be written; no file
    // of the group is replaced then.
    bool Add(const std::string& path, std::string_view bytes, std::string& error,
             TLinkAtName atLink = TLinkAtName::WriteWhereItLeads);
    // False, with error set, when an Add failed (error then says again why)
    // or a rename fails (error then names the files already replaced and
    // those left as they were, which no longer match them).
    bool Commit(std::string& error);

private:
    std::vector<std::unique_ptr<TAtomicFileWriter>> pending_;
    std::string failure_; // why the first Add that failed did
};

// Replaces path with the bytes through one writer, so the old file survives
// any failure. On failure sets error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         TLinkAtName atLink = TLinkAtName::WriteWhereItLeads);

// Whether what is at a path holds other bytes than those fed in, piece by
// piece, so a writer can tell whether it would replace something else than
// its own earlier output. Nothing there holds nothing to replace; anything
// there that cannot be read (a folder, a link to nowhere) is taken to differ.
class TFileComparison {
public:
    explicit TFileComparison(const std::string& path);
    ~TFileComparison();
    TFileComparison(const TFileComparison&) = delete;
    TFileComparison& operator=(const TFileComparison&) = delete;

    void Feed(std::string_view piece);
    // Once the last piece has been fed.
    bool Differs();

private:
    FILE* file_ = nullptr;
    bool differs_ = false;
    std::unique_ptr<char[]> buffer_;
    size_t room_ = 0;
};

// The same for bytes given whole.
bool FileHoldsOtherBytes(const std::string& path, std::string_view bytes);

// Lines ending in CR LF, LF or CR; a final line without an end is kept, a
// final line end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);

// Joins lines with CR LF after each line, as the games' text files are written.
std::string JoinLinesCRLF(const std::vector<std::string>& lines);

std::string JoinPath(const std::string& folder, const std::string& name);

// Makes the folder with its parents; false, with error set, when it cannot.
bool MakeFolders(const std::string& folder, std::string& error);
