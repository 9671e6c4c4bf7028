#include "packages/PRAYSourceBuild.h"

#include "base/FileIO.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsInside(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin(), p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty())
            continue; // a trailing separator
        if (p == path.end() || *f != *p)
            return false;
    }
    return true;
}

class TBuilder {
public:
    TBuilder(const TPRAYSourceBuildOptions& options, TPRAYSourceError& error,
             std::vector<std::string>* filesRead)
        : options_(options), error_(error), filesRead_(filesRead) {}

    bool Build(const TPRAYSourceDocument& document, TPRAYFile& out) {
        for (const TPRAYSourceBlock& source : document.blocks) {
            std::unique_ptr<TPRAYBlock> block =
                source.isInline ? InlineBlock(source) : TaggedBlock(source);
            if (!block)
                return false;
            block->SetType(source.type);
            if (!block->SetName(source.name))
                return Fail(source.line, "the block name \"" + source.name +
                                             "\" is too long: at most 127 characters");
            block->SetCompressed(options_.compress);
            out.Append(std::move(block));
        }
        return true;
    }

private:
    bool Fail(int line, const std::string& message) {
        error_ = {line, 1, message};
        return false;
    }

    bool ReadNamedFile(int line, const std::string& name, size_t maxBytes, std::string& data) {
        std::string path, reason;
        if (!ResolveSourceFile(options_.folder, name, options_.allowOutsideFolder, path, reason))
            return Fail(line, reason);
        if (!ReadWholeFile(path, data, reason, maxBytes))
            return Fail(line, reason);
        if (filesRead_)
            filesRead_->push_back(path);
        total_ += data.size();
        if (total_ > options_.maxTotalBytes)
            return Fail(line, "the files named so far come to more than " +
                                  std::to_string(options_.maxTotalBytes >> 20) +
                                  " MB; the package would be too large");
        return true;
    }

    std::unique_ptr<TPRAYBlock> TaggedBlock(const TPRAYSourceBlock& source) {
        auto block = std::make_unique<TStandardPRAYBlock>();
        for (const TPRAYSourceTag& tag : source.tags) {
            if (tag.isInteger) {
                block->AddIntegerTag(tag.name, tag.integer);
                continue;
            }
            std::string value = tag.text;
            if (!tag.file.empty() &&
                !ReadNamedFile(tag.line, tag.file, options_.maxTextFileBytes, value))
                return nullptr;
            block->AddStringTag(tag.name, std::move(value));
        }
        return block;
    }

    std::unique_ptr<TPRAYBlock> InlineBlock(const TPRAYSourceBlock& source) {
        std::string data;
        if (!ReadNamedFile(source.line, source.file, options_.maxInlineFileBytes, data))
            return nullptr;
        auto block = std::make_unique<TNullPRAYBlock>();
        block->Load(std::move(data));
        return block;
    }

    const TPRAYSourceBuildOptions& options_;
    TPRAYSourceError& error_;
    std::vector<std::string>* filesRead_;
    size_t total_ = 0;
};

} // namespace

bool ResolveSourceFile(const std::string& folder, const std::string& name, bool allowOutside,
                       std::string& path, std::string& reason) {
    std::string portable = name;
    for (char& c : portable)
        if (c == '\\')
            c = '/'; // sources written on Windows
    if (portable.empty()) {
        reason = "an empty file name";
        return false;
    }
    std::error_code ignored;
    fs::path base = fs::weakly_canonical(fs::absolute(folder.empty() ? "." : folder), ignored);
    fs::path resolved = fs::weakly_canonical(base / fs::path(portable), ignored);
    if (!allowOutside && !IsInside(base, resolved)) {
        reason = "\"" + name + "\"" + kOutsideSourceFolder + base.string();
        return false;
    }
    path = resolved.string();
    return true;
}

bool BuildPRAYFromSource(const TPRAYSourceDocument& document,
                         const TPRAYSourceBuildOptions& options, TPRAYFile& out,
                         TPRAYSourceError& error, std::vector<std::string>* filesRead) {
    out.Clear();
    if (TBuilder(options, error, filesRead).Build(document, out))
        return true;
    out.Clear();
    return false;
}
