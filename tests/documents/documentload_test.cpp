#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "documentfixture.h"
#include "documents/archivewriter.h"
#include "documents/documentload.h"

namespace
{

class DocumentLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kalvit-documentload-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }

    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    // The file of that content; its path.
    std::string Written(const std::string& content) const
    {
        const std::string path = folder + "/in.xml";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    std::string folder;
};

std::string Nested(int depth, const std::string& end)
{
    std::string text;
    text.reserve(depth * 7 + end.size());
    for (int level = 0; level < depth; ++level)
        text += "<a>";
    text += end;
    return text;
}

std::string Closed(int depth)
{
    std::string text = Nested(depth, "x");
    for (int level = 0; level < depth; ++level)
        text += "</a>";
    return text;
}

TEST_F(DocumentLoad, RefusesNestingBeyondTheBoundAndEntityDeclarationsBeforeTheTreeIsBuilt)
{
    const struct
    {
        const char* what;
        std::string document;
    } cases[] = {
        // The toolkit's recursive free of so deep a tree overflows the stack, loaded or not.
        {"150,000 levels", Closed(150000)},
        {"150,000 levels, malformed", Nested(150000, "<")},
        {"one level beyond the bound", Closed(DeepestDocumentNesting + 1)},
        {"an internal entity", R"(<!DOCTYPE archive [<!ENTITY n "Cs-137">]>
            <archive><series name="&n;"><measures><measure><average>1</average>
            <measurement>&n;</measurement></measure></measures></series></archive>)"},
        {"an entity declared and not used",
         R"(<!DOCTYPE archive [<!ENTITY n "x">]><archive><series/></archive>)"},
        {"an external entity",
         R"(<!DOCTYPE archive [<!ENTITY f SYSTEM "file:///etc/passwd">]><archive>&f;</archive>)"},
        {"a parameter entity",
         R"(<!DOCTYPE archive [<!ENTITY % p "<!ENTITY n 'x'>"> %p;]><archive>&n;</archive>)"},
        {"a reference skipped after an undeclared parameter entity",
         R"(<!DOCTYPE archive [%p;]><archive><series name="&n;"/></archive>)"},
        {"declarations in another file",
         R"(<!DOCTYPE archive SYSTEM "archive.dtd"><archive><series name="&n;"/></archive>)"},
        {"no XML", "Report of 15 December"},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = Written(c.document);
        EXPECT_FALSE(HasReadableShape(path));
        wxXmlDocument document;
        EXPECT_FALSE(LoadXmlDocument(document, path));
    }
    wxXmlDocument document;
    EXPECT_FALSE(LoadXmlDocument(document, folder + "/missing.xml"));
}

TEST_F(DocumentLoad, ReadsWrittenDocumentsTheBoundAndForeignEncodings)
{
    const SeriesList list = documents_test::FixtureList();
    TiXmlDocument archive;
    WriteArchiveDocument(archive, list);
    const struct
    {
        const char* what;
        std::string document;
        const char* rootName;
    } cases[] = {
        {"a written archive", documents_test::Printed(archive), "archive"},
        {"nested as deep as the bound", Closed(DeepestDocumentNesting), "a"},
        {"a document type without entities", "<!DOCTYPE archive><archive><series/></archive>",
         "archive"},
        // An encoding the parser does not know itself, read by the toolkit one byte a character.
        {"windows-1251",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><archive name=\"\xd1\"/>", "archive"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = Written(c.document);
        EXPECT_TRUE(HasReadableShape(path));
        wxXmlDocument document;
        ASSERT_TRUE(LoadXmlDocument(document, path));
        EXPECT_EQ(document.GetRoot()->GetName(), c.rootName);
    }
}

} // namespace
