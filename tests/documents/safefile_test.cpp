#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documentfixture.h"
#include "documents/archivewriter.h"
#include "documents/safefile.h"

namespace
{

// Writes in a process whose files may not grow beyond limit bytes.
bool WriteWithSizeLimit(const std::string& path, rlim_t limit, const std::string& content)
{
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
        char pattern[] = "/tmp/kalvit-safefile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        chmod(folder.c_str(), 0700);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    static std::string Content(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static void Put(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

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

    for (const std::string& failing :
         {PathOf("file/x.xml"), PathOf("missing/x.xml"), PathOf("folder.xml"), std::string()})
        EXPECT_FALSE(WriteFileWhole(failing, "new")) << failing;

    // The disk refuses the content halfway: here a file-size limit of the writing process.
    EXPECT_EXIT(std::exit(WriteWithSizeLimit(path, 4096, std::string(100000, 'x')) ? 1 : 0),
                ::testing::ExitedWithCode(0), "");

    if (geteuid() != 0)
    {
        chmod(folder.c_str(), 0500);
        EXPECT_FALSE(WriteFileWhole(path, "new"));
        chmod(folder.c_str(), 0700);
    }
    EXPECT_EQ(Content(path), old);
    EXPECT_EQ(Names(), before);
}

} // namespace
