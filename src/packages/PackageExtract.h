// Writing the data of "FILE" blocks out of a package. Block names come from
// whoever made the package, so a name is only used inside a chosen folder
// when it cannot lead out of it.
#pragma once

#include "base/Diagnostics.h"
#include "base/FileIO.h"
#include "packages/AgentClasses.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// False for empty names, names of only dots or blanks, names holding a
// directory part, a drive or an absolute path, and the names Windows keeps
// for its devices (con, prn, aux, nul, com0 to com9, lpt0 to lpt9, also with
// an extension), which would not reach a file there.
bool IsSafeBlockFileName(std::string_view name);

// Writes the block's data to path; false with an error on failure.
bool WriteBlockData(const TNullPRAYBlock& block, const std::string& path,
                    TDiagnostics& diagnostics);

// Extracts the FILE blocks of one package into one folder while the package
// is read (ReadPRAYBlocks): each block's data goes to a temporary beside its
// file as it is unpacked and replaces the file once the block was read to its
// end, so no block is held whole. A block whose name an earlier block of the
// package took (in any letter case, as Windows and macOS compare names) is
// refused, so that no block's file replaces another's.
class TPackageExtraction : public TPRAYBlockVisitor, private TPRAYDataSink {
public:
    static constexpr int kEveryBlock = -1;
    // Compare writes nothing and makes no folder: each block's data is
    // compared with the file it would replace, to learn what a writing would
    // replace with other bytes.
    enum class TMode { Write, Compare };

    // only is the place (from 0, among the blocks the reading keeps) of the
    // one block to extract, or kEveryBlock for all FILE blocks. A block whose
    // file would be one of packages (those being extracted) is refused.
    TPackageExtraction(std::string folder, int only, TMode mode = TMode::Write,
                       std::vector<std::string> packages = {});
    ~TPackageExtraction() override;

    TPRAYDataSink* SinkFor(const TPRAYBlockHeader& header) override;
    void Take(std::unique_ptr<TPRAYBlock> block) override;
    bool KeepsStoredBytes() const override { return false; }

    // Makes the folder if no block did. True when every block asked for was
    // written.
    bool Finish();
    // The blocks read so far, extracted or not.
    int Count() const { return count_; }
    const std::vector<std::string>& WrittenPaths() const { return written_; }
    // In Compare mode: the files there that hold other bytes than their
    // blocks' data.
    const std::vector<std::string>& ReplacedPaths() const { return replaced_; }
    const TDiagnostics& Diagnostics() const { return diagnostics_; }

private:
    void Write(std::string_view piece) override;
    void End(bool kept) override;
    void Incomplete() override;
    // The block just read was asked for by its place but holds no file.
    void NotAFile();
    void Refuse(const std::string& text, TDiagnosticPlace where);
    bool FolderReady();
    // Where the block's file goes; empty, with the refusal set, when it may
    // not be written.
    std::string TargetFor(const std::string& name);

    enum class TFolder { NotMade, Made, Failed };

    std::string folder_;
    std::vector<std::string> packages_;
    int only_;
    TMode mode_;
    int count_ = 0;
    TFolder folderState_ = TFolder::NotMade;
    bool ok_ = true;
    std::map<std::string, int> taken_; // lower-case name -> block number
    std::vector<std::string> written_, replaced_;
    TDiagnostics diagnostics_;
    // The raw block being read.
    bool isFile_ = false;
    std::string name_, refusal_, target_;
    TDiagnosticPlace refusalPlace_;
    std::unique_ptr<TAtomicFileWriter> writer_;
    std::unique_ptr<TFileComparison> comparison_;
};

// The files that extracting the package (its blocks as TPackageExtraction
// takes them) into folder would replace with other bytes than they hold,
// found by reading and comparing with nothing written; none, and the package
// not unpacked, when the folder holds no file of a FILE block's name.
std::vector<std::string> FilesExtractionReplaces(const std::string& package,
                                                 uint64_t maxInflatedBytes,
                                                 const std::string& folder, int only);
