#include "base/FileIO.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

TEST(SplitLines, AllThreeLineEnds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(SplitLines(""), V{});
    EXPECT_EQ(SplitLines("\n"), V{""});
    EXPECT_EQ(JoinLinesCRLF({"x", ""}), "x\r\n\r\n");
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    TTempDir dir;
    std::string path = dir.File("out.txt"), error, back;
    ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "second", error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "second");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.txt"});
}

TEST(AtomicWrite, FailureKeepsTheOldFileAndRemovesTheTemporary) {
    TTempDir dir;
    std::string path = dir.File("keep.txt"), error, back;
    ASSERT_TRUE(WriteFileAtomically(path, "old", error));
    {
        TFileSizeLimit full(4);
        EXPECT_FALSE(WriteFileAtomically(path, "more than four bytes", error));
    }
    EXPECT_NE(error.find("keep.txt"), std::string::npos);
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"keep.txt"});
}

TEST(AtomicWrite, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    TTempDir dir, elsewhere;
    std::string victim = elsewhere.File("victim"), error, back;
    ASSERT_TRUE(WriteFileAtomically(victim, "untouched", error));
    std::string path = dir.File("out.txt");
    // A link at the name a fixed temporary would have.
    ASSERT_EQ(::symlink(victim.c_str(), (path + ".orvo-tmp").c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    ASSERT_TRUE(ReadWholeFile(victim, back, error));
    EXPECT_EQ(back, "untouched");
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "new");
}

namespace {

void Put(const std::string& path, const char* bytes, mode_t mode) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(bytes, file);
    std::fclose(file);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

void Link(const std::string& to, const std::string& at) {
    ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
}

// "doc" holding "old" with the mode, and "link" leading to it.
std::function<void(const TTempDir&)> LinkedDoc(mode_t mode) {
    return [mode](const TTempDir& d) {
        Put(d.File("doc"), "old", mode);
        Link("doc", d.File("link"));
    };
}

std::string Replaced(std::string text, const std::string& folder) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, folder);
    return text;
}

// What a folder holds, an entry a line in the order of their names, each
// folder's entries after it: "name -> where" for a link, "name: bytes mode"
// for a file, "name/" for a folder.
void DescribeFolder(const std::string& folder, const std::string& prefix,
                    std::vector<std::string>& lines) {
    for (const std::string& name : FolderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st;
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        if (S_ISLNK(st.st_mode)) {
            lines.push_back(prefix + name + " -> " + std::filesystem::read_symlink(path).string());
        } else if (S_ISDIR(st.st_mode)) {
            lines.push_back(prefix + name + "/");
            DescribeFolder(path, prefix + name + "/", lines);
        } else if (S_ISFIFO(st.st_mode)) {
            lines.push_back(prefix + name + " |");
        } else {
            std::string bytes, error;
            EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
            lines.push_back(prefix + name + ": " + bytes + " " + mode);
        }
    }
}

std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> lines;
    DescribeFolder(folder, "", lines);
    return lines;
}

// Root passes every permission check, so a root test makes a save that
// depends on permissions in a child process that has become another user,
// given the folder and all in it. The child's error comes back through a pipe.
bool SaveAsAnotherUser(const std::string& folder, const std::function<bool(std::string&)>& save,
                       std::string& error) {
    constexpr uid_t kOther = 65534;
    bool given = ::lchown(folder.c_str(), kOther, kOther) == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        given = given && ::lchown(entry.path().c_str(), kOther, kOther) == 0;
    int ends[2];
    if (!given || ::pipe(ends) != 0) {
        error = "the folder could not be given to another user";
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string problem;
        const bool became =
            ::setgroups(0, nullptr) == 0 && ::setgid(kOther) == 0 && ::setuid(kOther) == 0;
        const bool saved = became ? save(problem) : false;
        if (!became)
            problem = "the child could not become another user";
        if (::write(ends[1], problem.data(), problem.size()) < 0 || !saved)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(ends[1]);
    error.clear();
    char buffer[512];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<size_t>(n));
    ::close(ends[0]);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace

// A save writes the file that the user's name leads to and nothing else:
// through links, which stay links, never over a file the user made
// read-only, and never leaving a temporary or half a file behind when it
// fails. "@" stands for the test's folder.
TEST(AtomicWrite, SavesWhatThePathLeadsToAndRefusesWhatItMayNotReplace) {
    const bool root = ::geteuid() == 0;
    const mode_t umaskBefore = ::umask(022);
    const struct {
        const char* what;
        std::function<void(const TTempDir&)> make;
        const char* save;
        const char* message; // empty when the save succeeds
        std::vector<std::string> after;
        bool aboutPermissions = false; // made by another user when the test runs as root
        TLinkAtName atLink = TLinkAtName::WriteWhereItLeads;
    } cases[] = {
        {"a plain file",
         [](const TTempDir& d) { Put(d.File("doc"), "old", 0640); },
         "doc",
         "",
         {"doc: new 0640"}},
        {"a file nobody may write",
         [](const TTempDir& d) { Put(d.File("doc"), "old", 0444); },
         "doc",
         "Cannot save \"@/doc\": the file is read-only.",
         {"doc: old 0444"}},
        {"a file its group may write but not its owner",
         [](const TTempDir& d) { Put(d.File("doc"), "old", 0464); },
         "doc",
         "Cannot save \"@/doc\": the file is read-only.",
         {"doc: old 0464"},
         true},
        {"a link to a file", LinkedDoc(0640), "link", "", {"doc: new 0640", "link -> doc"}},
        {"a link to a link in another folder",
         [](const TTempDir& d) {
             ASSERT_EQ(::mkdir(d.File("sub").c_str(), 0755), 0);
             Put(d.File("sub/doc"), "old", 0600);
             Link("doc", d.File("sub/hop"));
             Link(d.File("sub/hop"), d.File("link"));
         },
         "link",
         "",
         {"link -> @/sub/hop", "sub/", "sub/doc: new 0600", "sub/hop -> doc"}},
        {"a link to a file nobody may write",
         LinkedDoc(0444),
         "link",
         "Cannot save \"@/link\" (a link to \"@/doc\"): the file is read-only.",
         {"doc: old 0444", "link -> doc"}},
        {"a link at a name from outside, to a file nobody may write",
         LinkedDoc(0555),
         "link",
         "",
         {"doc: old 0555", "link: new 0644"},
         false,
         TLinkAtName::Replace},
        {"a link to nothing",
         [](const TTempDir& d) { Link("made", d.File("link")); },
         "link",
         "",
         {"link -> made", "made: new 0644"}},
        {"a link to nothing in a folder that is not there",
         [](const TTempDir& d) { Link("gone/made", d.File("link")); },
         "link",
         "Cannot save \"@/link\" (a link to \"@/gone/made\"): there is no folder "
         "\"@/gone\".",
         {"link -> gone/made"}},
        {"links that lead to each other",
         [](const TTempDir& d) {
             Link("b", d.File("a"));
             Link("a", d.File("b"));
         },
         "a",
         "Cannot save \"@/a\": its links lead round in a circle.",
         {"a -> b", "b -> a"}},
        {"a link into a folder that is a link to itself",
         [](const TTempDir& d) {
             Link("loop", d.File("loop"));
             Link("loop/doc", d.File("link"));
         },
         "link",
         "Cannot save \"@/link\": its links lead round in a circle.",
         {"link -> loop/doc", "loop -> loop"}},
        // /dev/null as the output, say: root may put a file in its place.
        {"a named pipe",
         [](const TTempDir& d) { ASSERT_EQ(::mkfifo(d.File("pipe").c_str(), 0644), 0); },
         "pipe",
         "Cannot save \"@/pipe\": it is a device or a pipe, not a file, and a save would put a "
         "file in its place.",
         {"pipe |"}},
        {"a link to a named pipe",
         [](const TTempDir& d) {
             ASSERT_EQ(::mkfifo(d.File("pipe").c_str(), 0644), 0);
             Link("pipe", d.File("link"));
         },
         "link",
         "Cannot save \"@/link\" (a link to \"@/pipe\"): it is a device or a pipe, not a file, "
         "and a save would put a file in its place.",
         {"link -> pipe", "pipe |"}},
        {"a named pipe at a name from outside",
         [](const TTempDir& d) { ASSERT_EQ(::mkfifo(d.File("pipe").c_str(), 0644), 0); },
         "pipe",
         "Cannot save \"@/pipe\": it is a device or a pipe, not a file, and a save would put a "
         "file in its place.",
         {"pipe |"},
         false,
         TLinkAtName::Replace},
        {"a file in a folder we may not write",
         [](const TTempDir& d) {
             ASSERT_EQ(::mkdir(d.File("sub").c_str(), 0755), 0);
             Put(d.File("sub/doc"), "old", 0640);
             ASSERT_EQ(::chmod(d.File("sub").c_str(), 0555), 0);
         },
         "sub/doc",
         "Cannot save \"@/sub/doc\": its folder may not be written, and a save makes the new "
         "file there first (Permission denied).",
         {"sub/", "sub/doc: old 0640"},
         true},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        c.make(dir);
        auto save = [&](std::string& error) {
            return WriteFileAtomically(dir.File(c.save), "new", error, c.atLink);
        };
        std::string error;
        const bool saved =
            root && c.aboutPermissions ? SaveAsAnotherUser(dir.Path(), save, error) : save(error);
        EXPECT_EQ(saved, !*c.message) << c.what;
        EXPECT_EQ(error, Replaced(c.message, dir.Path())) << c.what;
        std::vector<std::string> after;
        for (const std::string& line : c.after)
            after.push_back(Replaced(line, dir.Path()));
        EXPECT_EQ(Contents(dir.Path()), after) << c.what;
        // So that the folder can be removed.
        ::chmod(dir.File("sub").c_str(), 0755);
    }
    ::umask(umaskBefore);
}

// A name as long as the folder takes, or a path as long as the system
// takes, leaves no room for a temporary of it and more: the file opened
// under it is saved under it all the same.
TEST(AtomicWrite, SavesAFileOfTheLongestNameOrPathTheSystemTakes) {
    const std::string twoBytes = "\xC3\xA4"; // one letter, as the name's bytes hold it
    std::string letters;
    for (int i = 0; i < 126; ++i)
        letters += twoBytes;
    // And a path as long as the system takes, of folders deep down.
    TTempDir deep;
    std::string folder = deep.Path();
    while (folder.size() + 1 + 200 + 1 + 20 < PATH_MAX - 1) {
        folder += "/" + std::string(200, 'f');
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    }
    const std::string fillsThePath(PATH_MAX - 1 - folder.size() - 1, 'p');
    for (const auto& [in, name] :
         {std::pair{std::string(), std::string(255, 'a')},
          std::pair{std::string(), letters + "a.c"}, std::pair{std::string(), letters + ".c"},
          std::pair{folder, fillsThePath}}) {
        TTempDir dir;
        const std::string path = (in.empty() ? dir.Path() : in) + "/" + name;
        ASSERT_LE(path.size(), size_t(PATH_MAX - 1));
        std::string error, back;
        Put(path, "old", 0644);
        EXPECT_TRUE(WriteFileAtomically(path, "new", error)) << error;
        ASSERT_TRUE(ReadWholeFile(path, back, error)) << error;
        EXPECT_EQ(back, "new") << name.size();
        EXPECT_EQ(FolderEntries(in.empty() ? dir.Path() : in), std::vector<std::string>{name});
    }
}

TEST(AtomicWrite, KeepsTheModeOfTheFileItReplaces) {
    TTempDir dir;
    std::string path = dir.File("secret"), fresh = dir.File("fresh"), error;
    ASSERT_TRUE(WriteFileAtomically(path, "a", error));
    for (mode_t mode : {0600, 0640, 0755}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileAtomically(path, "b", error)) << error;
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
    mode_t umaskNow = ::umask(022);
    ::umask(umaskNow);
    ASSERT_TRUE(WriteFileAtomically(fresh, "c", error));
    struct stat st;
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~umaskNow);
}

// Root saving a user's file leaves it the user's, with its group, so that
// the user can still write it.
TEST(AtomicWrite, KeepsTheOwnerOfTheFileItReplaces) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TTempDir dir;
    const std::string path = dir.File("theirs");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "old", error));
    ASSERT_EQ(::chown(path.c_str(), 1234, 2345), 0);
    ASSERT_EQ(::chmod(path.c_str(), 06750), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, uid_t(1234));
    EXPECT_EQ(st.st_gid, gid_t(2345));
    EXPECT_EQ(st.st_mode & 07777, mode_t(06750));
}

// Two saves of one file at once: the file always holds one of them whole.
TEST(AtomicWrite, ConcurrentSavesNeverMixTheirBytes) {
    TTempDir dir;
    const std::string path = dir.File("shared.txt");
    const std::string contents[2] = {std::string(200000, 'a'), std::string(150000, 'b')};
    std::atomic<bool> failed{false};
    auto save = [&](int which) {
        std::string error;
        for (int i = 0; i < 40; ++i)
            if (!WriteFileAtomically(path, contents[which], error))
                failed = true;
    };
    std::thread first(save, 0), second(save, 1);
    std::string back, error;
    int mixed = 0;
    for (int i = 0; i < 200; ++i)
        if (ReadWholeFile(path, back, error) && back != contents[0] && back != contents[1])
            ++mixed;
    first.join();
    second.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(mixed, 0);
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_TRUE(back == contents[0] || back == contents[1]);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"shared.txt"});
}

// A replacement written in pieces takes the file's place only when
// committed; one given up, or one whose write failed, leaves the old file.
TEST(AtomicFileWriter, ReplacesTheFileOnlyWhenCommittedWhole) {
    TTempDir dir;
    std::string path = dir.File("out.bin"), error, back;
    ASSERT_TRUE(WriteFileAtomically(path, "old", error));
    {
        TAtomicFileWriter abandoned(path);
        EXPECT_TRUE(abandoned.Write("never"));
        EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u);
    }
    {
        TFileSizeLimit full(6);
        TAtomicFileWriter cut(path);
        EXPECT_TRUE(cut.Write("four"));
        EXPECT_FALSE(cut.Write("more"));
        EXPECT_FALSE(cut.Write("x"));
        EXPECT_FALSE(cut.Commit(error));
        EXPECT_EQ(error.rfind("Cannot write \"" + path + "\": ", 0), 0u) << error;
    }
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "old");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.bin"});

    // Writing back each piece early changes nothing of what is written.
    TAtomicFileWriter writer(path);
    for (const char* piece : {"first ", "", "second"}) {
        EXPECT_TRUE(writer.Write(piece));
        writer.StartWriteBack();
    }
    ASSERT_TRUE(writer.Commit(error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, back, error));
    EXPECT_EQ(back, "first second");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"out.bin"});
}

// A program stopped by a signal while it writes (Ctrl-C during a long
// extract) leaves no temporary beside the file; a signal the program was
// started ignoring, as a background job ignores Ctrl-C, stays ignored.
TEST(AtomicFileWriter, ASignalThatEndsTheProgramTakesItsTemporariesAlong) {
    const struct {
        int signal;
        bool ignored;
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}};
    for (const auto& c : cases) {
        TTempDir dir;
        const std::string path = dir.File("big.bin");
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "old", error));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.ignored)
                std::signal(c.signal, SIG_IGN);
            RemoveTemporariesWhenStopped();
            bool committed = false;
            {
                TAtomicFileWriter first(path), second(dir.File("other.bin"));
                first.Write("half of it");
                second.Write("the rest");
                std::raise(c.signal);
                std::string ignored;
                committed = first.Commit(ignored);
            }
            ::_exit(committed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::string back;
        ASSERT_TRUE(ReadWholeFile(path, back, error));
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(back, "half of it");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            EXPECT_EQ(back, "old");
        }
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"big.bin"}) << c.signal;
    }
}

TEST(AtomicFileGroup, NoFileIsReplacedUnlessEveryOneWasWritten) {
    TTempDir dir;
    std::string a = dir.File("a"), b = dir.File("b"), error, back;
    ASSERT_TRUE(WriteFileAtomically(a, "old a", error));
    ASSERT_TRUE(WriteFileAtomically(b, "old b", error));
    {
        TAtomicFileGroup group;
        TFileSizeLimit full(8);
        EXPECT_TRUE(group.Add(a, "new a", error)) << error;
        EXPECT_FALSE(group.Add(b, "new b, longer than the disk", error));
        const std::string why = "Cannot write \"" + b + "\": File too large.";
        EXPECT_EQ(error, why);
        EXPECT_FALSE(group.Commit(error));
        EXPECT_EQ(error, why + " Nothing was written.");
    }
    for (const auto& [path, old] : {std::pair{a, "old a"}, std::pair{b, "old b"}}) {
        ASSERT_TRUE(ReadWholeFile(path, back, error));
        EXPECT_EQ(back, old);
    }
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"a", "b"}));

    TAtomicFileGroup group;
    ASSERT_TRUE(group.Add(a, "new a", error));
    ASSERT_TRUE(group.Add(b, "new b", error));
    ASSERT_TRUE(group.Commit(error)) << error;
    ASSERT_TRUE(ReadWholeFile(b, back, error));
    EXPECT_EQ(back, "new b");
}

TEST(AtomicFileGroup, ARenameThatFailsNamesTheStaleFile) {
    TTempDir dir;
    std::string a = dir.File("pkg"), b = dir.File("pkg.ps"), error, back;
    // A folder that is not empty cannot be replaced by a file.
    ASSERT_EQ(::mkdir(b.c_str(), 0700), 0);
    ASSERT_TRUE(WriteFileAtomically(b + "/inside", "x", error));
    TAtomicFileGroup group;
    ASSERT_TRUE(group.Add(a, "package", error));
    ASSERT_TRUE(group.Add(b, "source", error));
    EXPECT_FALSE(group.Commit(error));
    EXPECT_NE(error.find("Cannot replace \"" + b + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + a + "\" was replaced, but \"" + b + "\" still holds the old"),
              std::string::npos)
        << error;
    ASSERT_TRUE(ReadWholeFile(a, back, error));
    EXPECT_EQ(back, "package");
    EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<std::string>{"pkg", "pkg.ps"}));
}

TEST(ReadWholeFile, MissingAndOversizedFilesAreRefusedWithAReason) {
    TTempDir dir;
    std::string out, error;
    EXPECT_FALSE(ReadWholeFile(dir.File("none"), out, error));
    EXPECT_NE(error.find("none"), std::string::npos);
    ASSERT_TRUE(WriteFileAtomically(dir.File("big"), "12345", error));
    EXPECT_FALSE(ReadWholeFile(dir.File("big"), out, error, 4));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ReadWholeFile(dir.Path(), out, error)); // a folder is not a file
}

// The buffer that is not zero-filled first reads what the string reads, and
// refuses what it refuses with the same reason, left empty.
TEST(ReadWholeFile, FileBytesAgreeWithTheStringForEveryCase) {
    TTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir.File("nul"), std::string("a\0b\xff", 4), error));
    ASSERT_TRUE(WriteFileAtomically(dir.File("empty"), "", error));
    ASSERT_TRUE(WriteFileAtomically(dir.File("big"), "12345", error));
    struct TCase {
        std::string path;
        size_t maxBytes;
        bool read;
    } cases[] = {{dir.File("nul"), 4, true},
                 {dir.File("empty"), 0, true},
                 {dir.File("big"), 4, false},
                 {dir.File("none"), 100, false},
                 {dir.Path(), 100, false}};
    for (const TCase& c : cases) {
        std::string text, textError, bytesError;
        TFileBytes bytes;
        bytes.Allocate(3); // left from before
        EXPECT_EQ(ReadWholeFile(c.path, text, textError, c.maxBytes), c.read) << c.path;
        EXPECT_EQ(ReadWholeFile(c.path, bytes, bytesError, c.maxBytes), c.read) << c.path;
        EXPECT_EQ(bytes.View(), text) << c.path;
        EXPECT_EQ(bytesError, textError) << c.path;
        EXPECT_EQ(bytes.Size(), c.read ? text.size() : 0u) << c.path;
    }
}

// Parts read where they lie land in their pieces in order, whatever the
// pieces' sizes and however many one read would take; a read past the end
// fails with a reason instead of leaving a piece half filled unnoticed.
// A named pipe is refused at once, as anything but a regular file is:
// opening one to read waits for a program to write to it, and held Orvo
// until one came. A writer comparing its output with one takes it to differ.
TEST(ReadFile, ANamedPipeIsRefusedWithoutWaiting) {
    TTempDir dir;
    const std::string pipe = dir.File("pipe.cos");
    std::string bytes = "kept", error;
    bool read = true, differs = false;
    EXPECT_TRUE(ReturnsWithoutAWriter(pipe, [&] {
        read = ReadWholeFile(pipe, bytes, error);
        differs = FileHoldsOtherBytes(pipe, "");
    }));
    EXPECT_FALSE(read);
    EXPECT_EQ(error, "\"" + pipe + "\" is not a readable file.");
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(differs);
}

TEST(ReadFile, PiecesAreFilledFromTheirPlaceInTheFile) {
    TTempDir dir;
    std::string error, bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>('a' + i % 23);
    const std::string path = dir.File("f");
    ASSERT_TRUE(WriteFileAtomically(path, bytes, error));
    TReadFile file;
    ASSERT_TRUE(file.Open(path, bytes.size(), error)) << error;
    EXPECT_EQ(file.Size(), bytes.size());
    struct TCase {
        size_t offset;
        std::vector<size_t> sizes;
        bool read;
    } cases[] = {{0, {5000}, true},
                 {7, {0, 3, 0, 1, 100}, true},
                 {1, std::vector<size_t>(2000, 2), true}, // more than one read takes
                 {4990, {10}, true},
                 {4990, {5, 6}, false},
                 {5000, {1}, false},
                 {5000, {}, true}};
    for (const TCase& c : cases) {
        std::vector<std::string> pieces;
        std::vector<TReadFile::TPiece> parts;
        for (size_t size : c.sizes)
            pieces.push_back(std::string(size, '?'));
        for (std::string& piece : pieces)
            parts.push_back({&piece[0], piece.size()});
        error.clear();
        EXPECT_EQ(file.ReadAt(c.offset, parts.data(), parts.size(), error), c.read) << c.offset;
        if (!c.read) {
            EXPECT_EQ(error, "Cannot read \"" + path + "\".");
            continue;
        }
        size_t at = c.offset;
        for (const std::string& piece : pieces) {
            EXPECT_EQ(piece, bytes.substr(at, piece.size())) << c.offset;
            at += piece.size();
        }
    }
    TReadFile small;
    EXPECT_FALSE(small.Open(path, bytes.size() - 1, error));
    EXPECT_EQ(error, "\"" + path + "\" is too large to open.");
}

namespace {

void SetModifiedTime(const std::string& path, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

} // namespace

// Each way another program can change a file between Orvo's read and its
// save, against leaving it alone.
TEST(FileStamp, TellsAFileChangedSinceFromOneLeftAlone) {
    TTempDir dir;
    const std::string path = dir.File("doc.cos"), other = dir.File("other.cos");
    std::string error;
    struct TCase {
        const char* change;
        std::function<void()> apply;
        bool changed;
    } cases[] = {
        {"left alone", [] {}, false},
        {"read again",
         [&] {
             std::string bytes;
             ReadWholeFile(path, bytes, error);
         },
         false},
        {"rewritten in place, same size, later time",
         [&] {
             FILE* f = std::fopen(path.c_str(), "r+b");
             std::fputs("BBBB", f);
             std::fclose(f);
             SetModifiedTime(path, 2000000000);
         },
         true},
        {"replaced by another file of the same size and time",
         [&] {
             WriteFileAtomically(other, "CCCC", error);
             SetModifiedTime(other, 1000000000);
             std::rename(other.c_str(), path.c_str());
         },
         true},
        {"made longer, time put back",
         [&] {
             FILE* f = std::fopen(path.c_str(), "ab");
             std::fputs("more", f);
             std::fclose(f);
             SetModifiedTime(path, 1000000000);
         },
         true},
        {"removed", [&] { std::remove(path.c_str()); }, true},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(path, "AAAA", error)) << error;
        SetModifiedTime(path, 1000000000);
        const TFileStamp before = StampOfFile(path);
        EXPECT_TRUE(before.exists) << c.change;
        c.apply();
        EXPECT_EQ(StampOfFile(path) != before, c.changed) << c.change;
    }
    EXPECT_EQ(StampOfFile(dir.File("never")), StampOfFile(dir.File("never either")));
    EXPECT_FALSE(StampOfFile(dir.File("never")).exists);
}

// Fed in pieces of any size, the file is told apart from the bytes by any
// byte, by being longer or shorter, or by not being a readable file at all.
TEST(FileComparison, TellsAnyDifferenceWhateverThePieces) {
    TTempDir dir;
    const std::string bytes = "0123456789abcdef", path = dir.File("f");
    std::filesystem::create_directory(dir.File("folder"));
    std::filesystem::create_symlink(dir.File("nowhere"), dir.File("dangling"));
    std::string error;
    const struct {
        const char* what;
        const char* held; // null: the path as made above
        std::string at;
        bool differs;
    } cases[] = {
        {"the same bytes", "0123456789abcdef", path, false},
        {"the last byte other", "0123456789abcdeX", path, true},
        {"the first byte other", "X123456789abcdef", path, true},
        {"a byte more", "0123456789abcdef!", path, true},
        {"a byte less", "0123456789abcde", path, true},
        {"empty", "", path, true},
        {"nothing there", nullptr, dir.File("missing"), false},
        {"a folder", nullptr, dir.File("folder"), true},
        {"a link to nowhere", nullptr, dir.File("dangling"), true},
    };
    for (const auto& c : cases) {
        if (c.held) {
            ASSERT_TRUE(WriteFileAtomically(c.at, c.held, error)) << error;
        }
        for (size_t piece : {size_t(1), size_t(5), bytes.size()}) {
            TFileComparison comparison(c.at);
            for (size_t at = 0; at < bytes.size(); at += piece)
                comparison.Feed(std::string_view(bytes).substr(at, piece));
            EXPECT_EQ(comparison.Differs(), c.differs) << c.what << ", pieces of " << piece;
        }
        EXPECT_EQ(FileHoldsOtherBytes(c.at, bytes), c.differs) << c.what;
    }
    EXPECT_FALSE(FileHoldsOtherBytes(dir.File("missing"), ""));
    ASSERT_TRUE(WriteFileAtomically(path, "", error));
    EXPECT_FALSE(FileHoldsOtherBytes(path, ""));
}
