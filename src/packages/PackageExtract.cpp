#include "packages/PackageExtract.h"

#include "base/AsciiCase.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"

#include <algorithm>
#include <filesystem>

namespace {

// The part Windows compares with its device names: up to the first dot,
// without trailing blanks.
bool IsWindowsDeviceName(std::string_view name) {
    std::string stem = LowerAscii(name.substr(0, name.find('.')));
    stem.erase(stem.find_last_not_of(' ') + 1);
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

// Anything at all at path, a link that leads nowhere too.
bool SomethingAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

} // namespace

bool IsSafeBlockFileName(std::string_view name) {
    return name.find_first_not_of(". ") != std::string_view::npos &&
           name.find_first_of("/\\:") == std::string_view::npos && !IsWindowsDeviceName(name);
}

bool WriteBlockData(const TNullPRAYBlock& block, const std::string& path,
                    TDiagnostics& diagnostics) {
    std::string error;
    if (!WriteFileAtomically(path, block.Data(), error)) {
        diagnostics.Error(error);
        return false;
    }
    return true;
}

TPackageExtraction::TPackageExtraction(std::string folder, int only, TMode mode,
                                       std::vector<std::string> packages)
    : folder_(std::move(folder)), packages_(std::move(packages)), only_(only), mode_(mode) {}

TPackageExtraction::~TPackageExtraction() = default;

bool TPackageExtraction::FolderReady() {
    if (mode_ == TMode::Compare)
        return true;
    if (folderState_ == TFolder::NotMade) {
        std::string error;
        folderState_ = MakeFolders(folder_, error) ? TFolder::Made : TFolder::Failed;
        if (folderState_ == TFolder::Failed)
            Refuse(error, {});
    }
    return folderState_ == TFolder::Made;
}

std::string TPackageExtraction::TargetFor(const std::string& name) {
    const int number = count_ + 1;
    auto earlier = taken_.find(LowerAscii(name));
    if (earlier != taken_.end()) {
        refusal_ = "Block " + std::to_string(number) + " has the name of block " +
                   std::to_string(earlier->second) + " (\"" + name +
                   "\"), so it was not extracted.";
        refusalPlace_ = {number};
    } else if (!IsSafeBlockFileName(name)) {
        refusal_ =
            "The block name \"" + name + "\" is not a plain file name, so it was not extracted.";
        refusalPlace_ = {};
    } else {
        // Even when told to replace what is there: the package would be
        // gone, or read after it was replaced.
        const std::string target = JoinPath(folder_, name);
        for (const std::string& package : packages_) {
            if (refusal_.empty() && IsSameFile(target, package)) {
                refusal_ = "Block " + std::to_string(number) + " (\"" + name +
                           "\") was not extracted: \"" + package +
                           "\" is a package being extracted.";
                refusalPlace_ = {number};
            }
        }
    }
    return refusal_.empty() ? JoinPath(folder_, name) : std::string();
}

TPRAYDataSink* TPackageExtraction::SinkFor(const TPRAYBlockHeader& header) {
    isFile_ = std::string_view(header.type.data(), header.type.size()) == "FILE";
    name_ = header.Name();
    refusal_.clear();
    writer_.reset();
    comparison_.reset();
    target_.clear();
    const bool wanted = only_ == kEveryBlock || only_ == count_;
    if (isFile_ && wanted && FolderReady())
        target_ = TargetFor(name_);
    if (!target_.empty() && mode_ == TMode::Compare)
        comparison_ = std::make_unique<TFileComparison>(target_);
    else if (!target_.empty())
        writer_ = std::make_unique<TAtomicFileWriter>(target_, TLinkAtName::Replace);
    return this;
}

void TPackageExtraction::Write(std::string_view piece) {
    if (writer_)
        writer_->Write(piece);
    if (comparison_)
        comparison_->Feed(piece);
}

void TPackageExtraction::End(bool kept) {
    std::unique_ptr<TAtomicFileWriter> writer = std::move(writer_);
    std::unique_ptr<TFileComparison> comparison = std::move(comparison_);
    if (!kept)
        return; // the reading said why; the temporary goes with the writer
    const int number = ++count_;
    std::string error;
    if (comparison) {
        if (comparison->Differs())
            replaced_.push_back(target_);
        taken_.emplace(LowerAscii(name_), number);
    } else if (writer && writer->Commit(error)) {
        written_.push_back(writer->Path());
        taken_.emplace(LowerAscii(name_), number);
    } else if (writer) {
        Refuse(error, {});
    } else if (!refusal_.empty()) {
        Refuse(refusal_, refusalPlace_);
    } else if (!isFile_) {
        NotAFile();
    }
}

// A file of part of the block's data would pass for the whole, and replace
// a sound file of the name: none is written.
void TPackageExtraction::Incomplete() {
    writer_.reset();
    comparison_.reset();
    if (!target_.empty()) {
        refusal_ = "Block " + std::to_string(count_ + 1) + " (\"" + name_ +
                   "\") did not unpack whole, so it was not extracted.";
        refusalPlace_ = {count_ + 1};
    }
}

void TPackageExtraction::Take(std::unique_ptr<TPRAYBlock>) {
    ++count_;
    NotAFile();
}

void TPackageExtraction::NotAFile() {
    if (only_ == count_ - 1 && FolderReady())
        Refuse("Block " + std::to_string(count_) + " is not a FILE block.", {count_});
}

void TPackageExtraction::Refuse(const std::string& text, TDiagnosticPlace where) {
    diagnostics_.Error(text, where);
    ok_ = false;
}

bool TPackageExtraction::Finish() {
    FolderReady();
    return ok_;
}

std::vector<std::string> FilesExtractionReplaces(const std::string& package,
                                                 uint64_t maxInflatedBytes,
                                                 const std::string& folder, int only) {
    // The headers alone tell whether any block's file is there at all.
    std::vector<TPRAYBlockHeader> headers;
    TDiagnostics ignored;
    ReadPRAYHeaders(package, headers, ignored);
    const bool anyThere = std::any_of(headers.begin(), headers.end(), [&](const auto& header) {
        const std::string name = header.Name();
        return std::string_view(header.type.data(), header.type.size()) == "FILE" &&
               IsSafeBlockFileName(name) && SomethingAt(JoinPath(folder, name));
    });
    if (!anyThere)
        return {};
    TPackageExtraction comparison(folder, only, TPackageExtraction::TMode::Compare);
    ReadPRAYBlocks(package, maxInflatedBytes, comparison, ignored);
    return comparison.ReplacedPaths();
}
