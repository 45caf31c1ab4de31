#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "documentfixture.h"
#include "documents/archivewriter.h"
#include "documents/documentload.h"
#include "documents/documentshape.h"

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
    std::string Written(const std::string& content, const std::string& name = "in.xml") const
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return path;
    }

    static ReadOutcome Load(const std::string& path, const KeepGoing& keepGoing = {})
    {
        wxXmlDocument document;
        return LoadXmlDocument(document, wxString::FromUTF8(path), keepGoing);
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

std::string Repeated(const std::string& part, std::size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// A series element whose start tag holds count attributes in all.
std::string SeriesWithAttributes(int count)
{
    std::string tag = "<archive><series";
    for (int i = 0; i < count; ++i)
        tag += " a" + std::to_string(i) + "=\"\"";
    return tag + "/></archive>";
}

// A series tag of exactly that many bytes, each attribute's value within the bound of a text.
std::string TagOfLength(std::size_t length)
{
    std::string tag = "<series";
    for (int i = 0; i < 16; ++i)
        tag += " a" + std::to_string(i) + "=\"" + std::string(4000, 'n') + "\"";
    const std::string last = " z=\"";
    tag += last + std::string(length - tag.size() - last.size() - 3, 'n') + "\"/>";
    return "<archive>" + tag + "</archive>";
}

// A text of exactly the bound's bytes and a character a reference of 32 bytes, and extra bytes
// beyond it.
std::string LongText(std::size_t extra)
{
    const std::string reference = "&#x" + std::string(26, '0') + "41;";
    return "<archive><series><m>" + Repeated(reference, LongestDocumentPiece / reference.size()) +
           std::string(extra, 't') + "</m></series></archive>";
}

std::string NameOfLength(std::size_t length, const std::string& character)
{
    return "<archive><series name=\"" + Repeated(character, length) + "\"/></archive>";
}

// An element of a text of that many parts: a line each.
std::string TextOfParts(int parts)
{
    return "<m>x" + Repeated("\ny", (parts - 1) / 2) + (parts % 2 ? "" : "\n") + "</m>";
}

TEST_F(DocumentLoad, RefusesWhatTheToolkitsTreeWouldFailOrTakeTooLongOnBeforeItIsBuilt)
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
        // A default would change what is read: the series would be named so.
        {"an attribute list with a default",
         R"(<!DOCTYPE archive [<!ATTLIST series name CDATA "FROMDTD">]><archive><series/></archive>)"},
        {"an element declaration",
         R"(<!DOCTYPE archive [<!ELEMENT archive ANY>]><archive><series/></archive>)"},
        {"a notation",
         R"(<!DOCTYPE archive [<!NOTATION n SYSTEM "n">]><archive><series/></archive>)"},
        // The toolkit's cost grows with the square of these.
        {"a tag one byte beyond the bound", TagOfLength(LongestDocumentPiece + 1)},
        {"a name one character beyond the bound", NameOfLength(LongestDocumentText + 1, "n")},
        {"a name of 50 MB",
         "<archive><series name=\"" + std::string(50'000'000, 'n') + "\"/></archive>"},
        {"a text one byte beyond the bound", LongText(1)},
        {"a text of 50 MB", "<archive>" + std::string(50'000'000, 't') + "</archive>"},
        {"a text beyond the bound in a CDATA section",
         "<archive><![CDATA[" + std::string(LongestDocumentPiece + 1, ' ') + "]]></archive>"},
        {"a comment beyond the bound",
         "<archive><!--" + std::string(LongestDocumentPiece, 'c') + "--></archive>"},
        {"a text one character beyond the bound",
         "<archive>" + Repeated("&lt;", LongestDocumentText + 1) + "</archive>"},
        // About 340 million characters copied for a file of 330 KB.
        {"40 texts of 4,096 lines", "<archive>" + Repeated(TextOfParts(4096), 40) + "</archive>"},
        {"an element with one attribute beyond the bound",
         SeriesWithAttributes(MostAttributes + 1)},
        // A tree of 40 times the file.
        {"a million empty elements", "<archive>" + Repeated("<a/>", 1'000'000) + "</archive>"},
        {"no XML", "Report of 15 December"},
        {"empty", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckDocumentShape(c.document, {}), ReadOutcome::Refused);
        EXPECT_EQ(Load(Written(c.document)), ReadOutcome::Refused);
    }
}

TEST_F(DocumentLoad, ReadsWrittenDocumentsTheBoundsAndForeignEncodings)
{
    const SeriesList list = documents_test::FixtureList();
    TiXmlDocument archive;
    WriteArchiveDocument(archive, list);
    // Every character of the unit escaped, each a part of its text.
    TiXmlDocument escaped;
    WriteArchiveDocument(escaped, documents_test::ListOfTexts("n", "", Repeated("<\n", 2048), "1"));
    const struct
    {
        const char* what;
        std::string document;
        const char* rootName;
    } cases[] = {
        {"a written archive", documents_test::Printed(archive), "archive"},
        {"a written archive of a long unit in escapes", documents_test::Printed(escaped),
         "archive"},
        {"nested as deep as the bound", Closed(DeepestDocumentNesting), "a"},
        {"a document type that declares nothing", "<!DOCTYPE archive><archive><series/></archive>",
         "archive"},
        {"an empty internal subset", "<!DOCTYPE archive [ ]><archive><series/></archive>",
         "archive"},
        {"a tag as long as the bound", TagOfLength(LongestDocumentPiece), "archive"},
        {"a name as long as the bound in references", NameOfLength(LongestDocumentText, "&quot;"),
         "archive"},
        {"a text as long as the bound", LongText(0), "archive"},
        {"a text of 4,096 lines", "<archive>" + TextOfParts(4096) + "</archive>", "archive"},
        {"a text of 4,096 character references",
         "<archive>" + Repeated("&lt;", LongestDocumentText) + "</archive>", "archive"},
        {"as many attributes as the bound", SeriesWithAttributes(MostAttributes), "archive"},
        // Blank lines between elements make no text of the toolkit's.
        {"many blank lines",
         "<archive>" + std::string(100000, '\n') + "<series/>" +
             std::string(LongestDocumentPiece * 4, ' ') + "</archive>",
         "archive"},
        // An encoding the parser does not know itself, read by the toolkit one byte a character.
        {"windows-1251",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><archive name=\"\xd1\"/>", "archive"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckDocumentShape(c.document, {}), ReadOutcome::Read);
        wxXmlDocument document;
        ASSERT_EQ(LoadXmlDocument(document, wxString::FromUTF8(Written(c.document))),
                  ReadOutcome::Read);
        EXPECT_EQ(document.GetRoot()->GetName(), c.rootName);
    }
}

// The nodes of the toolkit's tree below node, its attributes counted.
long ToolkitNodes(const wxXmlNode* node)
{
    long nodes = 0;
    for (const wxXmlNode* child = node->GetChildren(); child != nullptr; child = child->GetNext())
    {
        ++nodes;
        for (const wxXmlAttribute* attribute = child->GetAttributes(); attribute != nullptr;
             attribute = attribute->GetNext())
            ++nodes;
        nodes += ToolkitNodes(child);
    }
    return nodes;
}

TEST_F(DocumentLoad, ThePassCountsTheNodesThatTheToolkitBuilds)
{
    const struct
    {
        const char* what;
        std::string document;
    } cases[] = {
        {"elements", "<a><b/><c></c></a>"},
        {"attributes", "<a x='1'><b y='' z='&lt;'/></a>"},
        {"texts", "<a>x<b>y\nz&amp;</b>w</a>"},
        {"blanks around elements", "<a> \n <b/>\t</a>"},
        {"a CDATA section", "<a><![CDATA[x]]></a>"},
        {"an empty CDATA section of blanks", "<a><![CDATA[]]><![CDATA[ ]]></a>"},
        {"comments", "<!--c--><a><!--d--></a><!--e-->"},
        {"instructions", "<?p d?><a><?q?></a><?r e?>"},
        {"a text, a section and a text", "<a>x<![CDATA[y]]>z</a>"},
        {"a section, blanks and a text", "<a><![CDATA[y]]> \n z</a>"},
        {"mixed", "<a>x<!--c-->y<?p?>z<b/>w<![CDATA[v]]>u<![CDATA[t]]></a>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DocumentMeasure measure;
        ASSERT_EQ(CheckDocumentShape(c.document, {}, &measure), ReadOutcome::Read);
        wxXmlDocument document;
        ASSERT_EQ(LoadXmlDocument(document, c.document), ReadOutcome::Read);
        EXPECT_EQ(measure.nodes, ToolkitNodes(document.GetDocumentNode()));
    }
}

// The load of the path, or Refused when it has not ended within a few seconds (a writer is then
// opened on whatever it waits for, so that it ends).
ReadOutcome LoadWithinSeconds(const std::string& path)
{
    std::future<ReadOutcome> load =
        std::async(std::launch::async,
                   [&path]
                   {
                       wxXmlDocument document;
                       return LoadXmlDocument(document, wxString::FromUTF8(path));
                   });
    if (load.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return load.get();
    ADD_FAILURE() << "the load waited";
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    load.wait();
    close(writer);
    return ReadOutcome::Refused;
}

TEST_F(DocumentLoad, OnlyARegularFileWithinTheBoundIsRead)
{
    const std::string document = "<archive><series/></archive>";
    const std::string fifo = folder + "/fifo.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder + "/socket.xml";
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(symlink(fifo.c_str(), (folder + "/tofifo.xml").c_str()), 0);
    ASSERT_EQ(symlink(Written(document).c_str(), (folder + "/tofile.xml").c_str()), 0);
    // Sparse: larger than the bound, and refused before anything of it is read.
    const std::string large = Written(document, "large.xml");
    ASSERT_EQ(truncate(large.c_str(), LargestDocumentFile + 1), 0);
    const std::string atTheBound = Written(document, "bound.xml");
    ASSERT_EQ(truncate(atTheBound.c_str(), LargestDocumentFile), 0);

    const struct
    {
        std::string path;
        ReadOutcome outcome;
    } cases[] = {
        {fifo, ReadOutcome::Refused},
        {folder + "/tofifo.xml", ReadOutcome::Refused},
        {socketPath, ReadOutcome::Refused},
        {folder, ReadOutcome::Refused},
        {"/dev/null", ReadOutcome::Refused},
        {"/dev/zero", ReadOutcome::Refused},
        {folder + "/missing.xml", ReadOutcome::Refused},
        {folder + "/tofile.xml", ReadOutcome::Read},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(LoadWithinSeconds(c.path), c.outcome);
    }
    // The read of the file at the bound begins (and is stopped at its first chunk), the one
    // beyond it is refused before.
    for (const auto& [path, outcome] :
         {std::pair{atTheBound, ReadOutcome::Stopped}, std::pair{large, ReadOutcome::Refused}})
        EXPECT_EQ(Load(path, [] { return false; }), outcome) << path;
    close(listening);
}

// What a file rewritten between two reads would do: a FIFO whose first reader gets a small valid
// document and whose second gets one nested 200,000 deep, whose tree ends the program when it is
// freed.
TEST_F(DocumentLoad, WhatIsCheckedIsWhatIsParsed)
{
    const std::string fifo = folder + "/fifo.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            const std::string documents[] = {"<archive><series/></archive>", Closed(200000)};
            for (const std::string& document : documents)
            {
                int descriptor = -1;
                while (descriptor < 0 && !done)
                {
                    descriptor = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                    if (descriptor < 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (descriptor < 0)
                    return;
                fcntl(descriptor, F_SETFL, 0);
                (void)!write(descriptor, document.data(), document.size());
                close(descriptor);
            }
        });
    EXPECT_EQ(LoadWithinSeconds(fifo), ReadOutcome::Refused);
    done = true;
    writer.join();
}

TEST_F(DocumentLoad, ThePassAndTheReadOfTheFileEndBetweenChunksWhenAsked)
{
    // A few megabytes: chunks of the read and of the pass.
    const std::string path =
        Written("<archive>" + Repeated("\n    <series name=\"S\"/>", 300000) + "</archive>");
    int asked = 0;
    EXPECT_EQ(Load(path, [&asked] { return ++asked < 1000000; }), ReadOutcome::Read);
    ASSERT_GT(asked, 10);
    const int reads = asked;
    for (int answered : {1, 2, reads / 2, reads - 1})
    {
        SCOPED_TRACE(answered);
        int calls = 0;
        EXPECT_EQ(Load(path, [&] { return ++calls < answered; }), ReadOutcome::Stopped);
        EXPECT_EQ(calls, answered);
    }
}

} // namespace
