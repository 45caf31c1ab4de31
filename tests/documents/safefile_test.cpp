/*
 * Tests of WriteFileWhole, WriteDocumentFile and TargetOf, each run against a fresh folder under
 * /tmp that the fixture makes in SetUp and deletes in TearDown. A test puts files, links, fifos,
 * sockets or devices there, saves over them, and then checks the saved bytes, the permissions,
 * what kind of entry each path still is, and the set of names in the folder. The set of names
 * shows that no temporary file is left behind. Writes that need a file-size limit or another user
 * run inside EXPECT_EXIT children, so the limit or lost rights never reach the test program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "documentfixture.h"
#include "documents/archivewriter.h"
#include "documents/documentshape.h"
#include "documents/safefile.h"
#include "documents/tabswriter.h"

namespace
{

// Writes in a process whose files may not grow beyond limit bytes.
bool WriteWithSizeLimit(const std::string& path, rlim_t limit, const std::string& content)
{
    // With SIGXFSZ ignored, writing past the limit makes the write call fail instead of killing
    // the process. The soft and hard limits are both set and last for the rest of the process, so
    // this may only run in a child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit sizeLimit{limit, limit};
    setrlimit(RLIMIT_FSIZE, &sizeLimit);
    return WriteFileWhole(path, content);
}

class SafeFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the folder
        // it created.
        char pattern[] = "/tmp/kalvit-safefile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        // A test may leave the folder at 0555; giving the owner write access back lets rm delete
        // its entries.
        chmod(folder.c_str(), 0700);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    static std::string Content(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        // Reads the file as raw bytes; a path that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static void Put(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    // Every entry except . and .., so two calls compared around a write show any file the write
    // left behind.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        DIR* directory = opendir(folder.c_str());
        while (const dirent* entry = readdir(directory))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        closedir(directory);
        return names;
    }

    std::string folder;
};

TEST_F(SafeFile, ReplacesTheFileWithTheSavedBytesAndKeepsItsPermissions)
{
    const std::string path = PathOf("run1.xml");
    Put(path, "old content that is longer than the new one");
    chmod(path.c_str(), 0640);
    // The old content is longer than the new, so equality proves the file was cut to the new
    // length, not written over its start.
    EXPECT_TRUE(WriteFileWhole(path, "0.850000 1.200000\n"));
    EXPECT_EQ(Content(path), "0.850000 1.200000\n");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    const SeriesList list = documents_test::FixtureList();
    TiXmlDocument document;
    WriteArchiveDocument(document, list);
    // Through a symbolic link the linked file is replaced and the link stays.
    ASSERT_EQ(symlink("run1.xml", PathOf("link.xml").c_str()), 0);
    // The path is the link, yet the bytes land in run1.xml and the names stay the two already
    // there.
    EXPECT_TRUE(WriteDocumentFile(PathOf("link.xml"), document));
    EXPECT_EQ(Content(path), documents_test::Printed(document));
    EXPECT_EQ(Names(), (std::set<std::string>{"run1.xml", "link.xml"}));

    // A new file is readable and writable by everyone the file-creation mask lets through.
    const mode_t mask = umask(022);
    EXPECT_TRUE(WriteFileWhole(PathOf("new.tsk"), ""));
    umask(mask);
    ASSERT_EQ(stat(PathOf("new.tsk").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(SafeFile, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string old = "<archive />\n";
    const std::string path = PathOf("plan.xml");
    Put(path, old);
    Put(PathOf("file"), "");
    ASSERT_EQ(mkdir(PathOf("folder.xml").c_str(), 0700), 0);
    Put(PathOf("folder.xml/inside"), "");
    const std::set<std::string> before = Names();

    // Each path fails: one below a regular file, one below a missing folder, one naming a folder,
    // and an empty path.
    for (const std::string& failing :
         {PathOf("file/x.xml"), PathOf("missing/x.xml"), PathOf("folder.xml"), std::string()})
        EXPECT_FALSE(WriteFileWhole(failing, "new")) << failing;

    // The disk refuses the content halfway: here a file-size limit of the writing process.
    EXPECT_EXIT(std::exit(WriteWithSizeLimit(path, 4096, std::string(100000, 'x')) ? 1 : 0),
                ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(Content(path), old);
    EXPECT_EQ(Names(), before);
}

// What stands at a path, and where a link points.
std::string Kind(const std::string& path)
{
    // lstat describes a link itself rather than what it points to.
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
        return "nothing";
    if (S_ISLNK(status.st_mode))
    {
        char target[4096];
        // readlink does not end the text with a zero, so only length bytes are taken; a failure
        // (-1) gives an empty target.
        const ssize_t length = readlink(path.c_str(), target, sizeof target);
        return "link to " + std::string(target, length > 0 ? length : 0);
    }
    if (S_ISREG(status.st_mode))
        return "file";
    if (S_ISDIR(status.st_mode))
        return "folder";
    if (S_ISFIFO(status.st_mode))
        return "fifo";
    if (S_ISSOCK(status.st_mode))
        return "socket";
    return S_ISCHR(status.st_mode) ? "device" : "other";
}

TEST_F(SafeFile, OnlyARegularFileIsReplacedAndALinkIsWrittenToTheEndOfItsChain)
{
    // Binding the socket to a path puts a socket entry in the folder; the listener is closed once
    // the refused cases are done.
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = PathOf("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0700), 0);
    std::vector<std::string> refused = {"fifo",      "socket",    "folder", "to-fifo",
                                        "to-socket", "to-folder", "loop"};
    for (const char* name : {"fifo", "socket", "folder"})
        ASSERT_EQ(symlink(name, PathOf(std::string("to-") + name).c_str()), 0);
    // The link points to itself, so following it never reaches a target.
    ASSERT_EQ(symlink("loop", PathOf("loop").c_str()), 0);
    // A second null device, made where the test may lose it.
    if (geteuid() == 0 && mknod(PathOf("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    {
        ASSERT_EQ(symlink("null", PathOf("to-null").c_str()), 0);
        refused.insert(refused.end(), {"null", "to-null"});
    }

    // Kinds are recorded first so each case can show that refusing left the entry, and a link's
    // target, as they were.
    std::map<std::string, std::string> before;
    for (const std::string& name : refused)
        before[name] = Kind(PathOf(name));
    for (const std::string& name : refused)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(TargetOf(PathOf(name)), SaveTarget::Refused);
        EXPECT_FALSE(WriteFileWhole(PathOf(name), "new"));
        EXPECT_EQ(Kind(PathOf(name)), before[name]);
    }
    close(listener);

    // A dangling link: its target is created and the link stays.
    ASSERT_EQ(symlink("made.xml", PathOf("dangling").c_str()), 0);
    EXPECT_EQ(TargetOf(PathOf("dangling")), SaveTarget::NewFile);
    EXPECT_TRUE(WriteFileWhole(PathOf("dangling"), "made"));
    EXPECT_EQ(Kind(PathOf("dangling")), "link to made.xml");
    EXPECT_EQ(Content(PathOf("made.xml")), "made");

    // A chain of links, one of them relative to its own folder, ends at the file replaced.
    Put(PathOf("run1.xml"), "old");
    ASSERT_EQ(mkdir(PathOf("sub").c_str(), 0700), 0);
    // The relative target is resolved from the sub folder that holds the link, not from the folder
    // of chain.
    ASSERT_EQ(symlink("../run1.xml", PathOf("sub/link").c_str()), 0);
    ASSERT_EQ(symlink("sub/link", PathOf("chain").c_str()), 0);
    EXPECT_EQ(TargetOf(PathOf("chain")), SaveTarget::ExistingFile);
    EXPECT_TRUE(WriteFileWhole(PathOf("chain"), "new"));
    EXPECT_EQ(Content(PathOf("run1.xml")), "new");
    EXPECT_EQ(Kind(PathOf("chain")), "link to sub/link");
    EXPECT_EQ(Kind(PathOf("sub/link")), "link to ../run1.xml");
    EXPECT_EQ(TargetOf(PathOf("missing.xml")), SaveTarget::NewFile);
}

// Writes in a process that may not write to the folder (as nobody when the test runs as root,
// who may write anywhere); exits with 0 when the write succeeded, without the exit handlers that
// the child inherited from the test program.
[[noreturn]] void ExitWithWriteUnderTheFolder(const std::string& path, const std::string& content)
{
    // The group is changed before the user, because after dropping root the process may no longer
    // change its group. Exit code 2 keeps a failed identity change apart from a failed write.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(2);
    // _exit skips the exit handlers and buffered streams inherited from the test program.
    _exit(WriteFileWhole(path, content) ? 0 : 1);
}

TEST_F(SafeFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const std::string path = PathOf("plan.xml");
    Put(path, "the old content, longer than the new");
    chmod(path.c_str(), 0666);
    const std::string readOnly = PathOf("kept.xml");
    Put(readOnly, "kept");
    chmod(readOnly.c_str(), 0444);
    const std::set<std::string> before = Names();
    // A 0555 folder takes no new entry, so nothing can be created beside the file. Only the
    // writable existing file can be saved, by writing into it: the expected exit codes are 0, then
    // 1 for the read-only file and 1 for the new name.
    chmod(folder.c_str(), 0555);

    EXPECT_EXIT(ExitWithWriteUnderTheFolder(path, "new"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ExitWithWriteUnderTheFolder(readOnly, "new"), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(ExitWithWriteUnderTheFolder(PathOf("new.xml"), "new"), ::testing::ExitedWithCode(1),
                "");
    chmod(folder.c_str(), 0700);
    // Written in place, the file is still cut to the new length.
    EXPECT_EQ(Content(path), "new");
    EXPECT_EQ(Content(readOnly), "kept");
    EXPECT_EQ(Names(), before);
}

// What Open would refuse is not written: a text that TinyXML writes longer than a tag of Open's,
// a text beyond the bound of Open's. The old file stays as it was.
TEST_F(SafeFile, ADocumentThatOpenWouldRefuseIsNotWritten)
{
    const SeriesList list = documents_test::FixtureList();
    // A name one character longer than LongestDocumentText.
    const SeriesList longName =
        documents_test::ListOfTexts(wxString('n', LongestDocumentText + 1), "", "", "");
    const struct
    {
        const char* what;
        std::function<void(TiXmlDocument&)> write;
    } cases[] = {
        {"a tab name of 14,000 '&'",
         [&list](TiXmlDocument& document) {
             // TinyXML prints each '&' as "&amp;", so 14,000 characters become 70,000 in the file.
             WriteTabsDocument(document, {{wxString('&', 14000), list}});
         }},
        {"a series name one character beyond the bound",
         [&longName](TiXmlDocument& document) { WriteArchiveDocument(document, longName); }},
    };
    const std::string path = PathOf("run1.xml");
    const std::string old = "<archive />\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The old file is put back for each case, so each case starts from the same content.
        Put(path, old);
        TiXmlDocument document;
        c.write(document);
        EXPECT_FALSE(WriteDocumentFile(path, document));
        EXPECT_EQ(Content(path), old);
        // A refused document creates no new file either: the folder still holds only run1.xml.
        EXPECT_FALSE(WriteDocumentFile(PathOf("new.xml"), document));
        EXPECT_EQ(Names(), std::set<std::string>{"run1.xml"});
    }
}

} // namespace
