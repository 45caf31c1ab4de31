/*
 * Checks that the archive, scripts, tabs and export writers print exactly the expected XML for a
 * fixture list, and that what they print loads and reads back. The expected texts are built from
 * shared pieces: the attribute and settings strings of two series, plus measure and parameter
 * blocks at a chosen indentation. EveryWriter pairs each writer with its reader and with the
 * indentation of measure texts. The round-trip tests loop over it, print with Printed, load with
 * Loaded and read back with the documents' read functions. The export has no reader, so for it
 * only loading is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "documentfixture.h"
#include "documents/archivereader.h"
#include "documents/archivewriter.h"
#include "documents/documentload.h"
#include "documents/documentshape.h"
#include "documents/excelwriter.h"
#include "documents/tabsreader.h"
#include "documents/tabswriter.h"
#include "documents/textform.h"
#include "documents/xmlbuild.h"

namespace
{

using documents_test::FixtureList;
using documents_test::FixtureTabs;
using documents_test::Loaded;

// Attributes of the fixture's first series, shared by all four writers' expected texts and printed
// in this order.
const char* const FirstSeriesAttributes =
    R"(number="1" name="Серия 1" truevalue="1.23457e+006" quantity="2" time="10")";
// Appended after the attributes by the archive, scripts and tabs writers, but the export leaves
// them out. The non-ASCII calculation block path must come out as typed.
const char* const FirstSeriesSettings =
    R"( set_dyn_param="1" rollback_param="1" set_dyn_algo="1" rollback_algo="0" algorithm="2")"
    R"( calc_block="/home/оператор/книга.xls")";
// The name holds "&" and "<", which must come out as entity references inside the attribute.
const char* const SecondSeriesAttributes =
    R"(number="2" name="B&amp;&lt;" truevalue="0.5" quantity="5" time="1")";
// A series with no algorithm (-1) and an empty calculation block still gets every settings
// attribute, with those values.
const char* const SecondSeriesSettings =
    R"( set_dyn_param="0" rollback_param="0" set_dyn_algo="0" rollback_algo="0")"
    R"( algorithm="-1" calc_block="")";

// The measures of the first series at the given indentation.
std::string FirstMeasures(const std::string& indent)
{
    // Each line gets the indent in front, so one list serves measures at depth 2 (archive, export)
    // and depth 4 (tabs).
    std::string text;
    for (const char* line :
         {"<measures>", "    <measure>", "        <average>1.235e+003</average>",
          "        <measurement>имп/с</measurement>", "        <accuracy>12.35</accuracy>",
          "        <pulses>100.00</pulses>", "    </measure>", "    <measure>",
          "        <average>1.500e+003</average>", "        <measurement>имп/с</measurement>",
          "        <accuracy>0.50</accuracy>", "        <pulses>7.25</pulses>", "    </measure>",
          "</measures>"})
        text += indent + line + "\n";
    return text;
}

// The indent varies by writer: inside the archive's <params> wrapper, directly under the series in
// scripts, and after the measures in tabs.
std::string FirstParams(const std::string& indent)
{
    return indent + R"(<param index="113" value="2.5" />)" + "\n" + indent +
           R"(<param index="115" value="__" />)" + "\n";
}

// Every printed document starts with this declaration.
const char* const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// The first series holds its measures and then a <params> wrapper. The second has no measures, so
// it gets an empty <measures /> and no params element at all.
TEST(Writers, ArchiveHoldsSettingsMeasuresAndAParamsElement)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteArchiveDocument(document, list);
    EXPECT_EQ(documents_test::Printed(document),
              std::string(Declaration) + "<archive>\n" + "    <series " + FirstSeriesAttributes +
                  FirstSeriesSettings + ">\n" + FirstMeasures("        ") + "        <params>\n" +
                  FirstParams("            ") + "        </params>\n" + "    </series>\n" +
                  "    <series " + SecondSeriesAttributes + SecondSeriesSettings + ">\n" +
                  "        <measures />\n" + "    </series>\n" + "</archive>\n");
}

// Scripts carry no measures. Params sit directly under the series, and a series without params
// closes itself.
TEST(Writers, ScriptsHoldSettingsAndParamsWithoutMeasures)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteScriptsDocument(document, list);
    EXPECT_EQ(documents_test::Printed(document),
              std::string(Declaration) + "<scripts>\n" + "    <series " + FirstSeriesAttributes +
                  FirstSeriesSettings + ">\n" + FirstParams("        ") + "    </series>\n" +
                  "    <series " + SecondSeriesAttributes + SecondSeriesSettings + " />\n" +
                  "</scripts>\n");
}

// Each tab wraps its series in a scripts element, with params unwrapped after the measures. The
// second tab, named "2", has no series and prints as <scripts />.
TEST(Writers, TabsHoldEveryTabWithParamsAfterTheMeasures)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteTabsDocument(document, FixtureTabs(list));
    EXPECT_EQ(documents_test::Printed(document),
              std::string(Declaration) + "<tabs>\n" + "    <tab name=\"Вкладка\">\n" +
                  "        <scripts>\n" + "            <series " + FirstSeriesAttributes +
                  FirstSeriesSettings + ">\n" + FirstMeasures("                ") +
                  FirstParams("                ") + "            </series>\n" +
                  "            <series " + SecondSeriesAttributes + SecondSeriesSettings + ">\n" +
                  "                <measures />\n" + "            </series>\n" +
                  "        </scripts>\n" + "    </tab>\n" + "    <tab name=\"2\">\n" +
                  "        <scripts />\n" + "    </tab>\n" + "</tabs>\n");
}

// With the identity translation, the element and attribute names are the keys. The export writes
// neither the settings attributes nor params.
TEST(Writers, ExportWithoutTranslationsUsesTheKeys)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteExcelDocument(document, list, [](const wxString& key) { return key; });
    EXPECT_EQ(documents_test::Printed(document),
              std::string(Declaration) + "<excel>\n" + "    <series " + FirstSeriesAttributes +
                  ">\n" + FirstMeasures("        ") + "    </series>\n" + "    <series " +
                  SecondSeriesAttributes + ">\n" + "        <measures />\n" + "    </series>\n" +
                  "</excel>\n");
}

// "series" and "time" translate to Cyrillic names, which are valid XML names and are used. "for
// excel" (holds a space), "" and "1st" (starts with a digit) are not names, so "excel", "measures"
// and "number" stay.
TEST(Writers, ExportTranslatesNamesAndKeepsKeysThatTranslateToNoXmlName)
{
    SeriesList list;
    // The printed expectation shows this series with quantity 3 and time 2.
    list.Add(std::make_unique<Series>("s", 1.0, 1, 2, 3, ""));
    TiXmlDocument document;
    WriteExcelDocument(document, list,
                       [](const wxString& key) -> wxString
                       {
                           if (key == "series")
                               return L"серия";
                           if (key == "time")
                               return L"время";
                           if (key == "excel")
                               return "for excel";
                           if (key == "measures")
                               return "";
                           return key == "number" ? "1st" : key;
                       });
    EXPECT_EQ(documents_test::Printed(document),
              std::string(Declaration) + "<excel>\n" +
                  R"(    <серия number="1" name="s" truevalue="1" quantity="3" время="2">)" + "\n" +
                  "        <measures />\n" + "    </серия>\n" + "</excel>\n");
}

// Bundles one writer's entry point with what the round-trip tests need from it, so each test can
// loop over all four writers.
struct Writer
{
    // Name of the writer, used in SCOPED_TRACE.
    const char* what;
    std::function<void(TiXmlDocument&, const SeriesList&)> write;
    // The series read back from the root's first child; none for the export, which is not read.
    std::function<std::vector<std::unique_ptr<Series>>(const wxXmlNode*)> read;
    // Of the texts of a measure; none in scripts.
    const char* measureIndent;
};

// Order is archive, scripts, tabs, export. The indents are 16 spaces for measurement texts at
// depth 4 and 24 for tabs, where series sit two levels deeper. The export captures translate by
// value.
std::vector<Writer> EveryWriter(const TranslateName& translate)
{
    return {
        {"archive", WriteArchiveDocument, ReadArchiveSeries, "                "},
        {"scripts", WriteScriptsDocument, ReadScriptsSeries, nullptr},
        {"tabs",
         [](TiXmlDocument& document, const SeriesList& list) {
             // The list becomes the only tab, named "1". Its reader takes that tab's series back.
             WriteTabsDocument(document, {{"1", list}});
         },
         [](const wxXmlNode* first) { return std::move(ReadTabs(first).at(0).series); },
         "                        "},
        {"export",
         [translate](TiXmlDocument& document, const SeriesList& list)
         { WriteExcelDocument(document, list, translate); },
         nullptr, "                "},
    };
}

// Other readers of the files keep every character of an element's text: the section that holds
// a unit text beginning with blanks stands between the element's tags with nothing around it.
TEST(Writers, ACdataSectionStandsInlineBetweenTheTags)
{
    // The unit "  Bq" starts with blanks, which is what puts it in a CDATA section.
    SeriesList list;
    auto series = std::make_unique<Series>("s", 1.0, 1, 1, 1, "");
    series->SetMeasures({Measure(1.0f, "  Bq", 1, 2)});
    list.Add(std::move(series));
    for (const Writer& writer : EveryWriter([](const wxString& key) { return key; }))
    {
        // Scripts write no measures, so there is no measurement line to look for.
        if (!writer.measureIndent)
            continue;
        TiXmlDocument document;
        writer.write(document, list);
        const std::string printed = documents_test::Printed(document);
        // The CDATA section must sit on the measurement line at the writer's indentation, directly
        // between the tags, with no whitespace inside them.
        EXPECT_NE(printed.find("\n" + std::string(writer.measureIndent) +
                               "<measurement><![CDATA[  Bq]]></measurement>\n"),
                  std::string::npos)
            << printed;
    }
}

// Appends part until the text is at least length long, so it can overshoot by less than one part.
// For example, "a<" toward 5 gives 6 characters.
wxString Repeated(const wxString& part, std::size_t length)
{
    wxString text;
    while (text.length() < length)
        text += part;
    return text;
}

// Every text a document writes holds only what XML can hold, so that a saved file always reads
// back: any other character reads back as U+FFFD, and as "_" in a parameter value text, which
// is stored in ASCII. The longest texts that may be typed or read, of the characters that TinyXML
// writes longest (6 bytes each) or that cost the toolkit a part each, open again too.
TEST(Writers, CharactersThatXmlCannotHoldAreWrittenAsTheReplacementCharacter)
{
    // Each number becomes a wxUniChar from a 32-bit value, so surrogates, noncharacters and values
    // beyond Unicode reach the writers as given.
    const auto text = [](std::initializer_list<wchar_t> characters)
    {
        wxString built;
        for (const wchar_t character : characters)
            built += wxUniChar(static_cast<wxUint32>(character));
        return built;
    };
    // typed is what goes in, stored is what the text fields read back as, and storedAscii is what
    // the parameter value reads back as.
    struct Case
    {
        std::string what;
        wxString typed;
        wxString stored;
        std::string storedAscii;
    };
    // 0x7F stays because XML holds it, while 0x01 and 0x1F are replaced. In the last case
    // everything is legal, yet the ASCII parameter still turns the three non-ASCII characters into
    // "_".
    std::vector<Case> cases = {
        {"control characters", text({'B', 0x01, 'q', 0x1F, 0x7F}),
         text({'B', 0xFFFD, 'q', 0xFFFD, 0x7F}), "B_q_\x7f"},
        {"no characters", text({'a', 0xFFFE, 0xFFFF}), text({'a', 0xFFFD, 0xFFFD}), "a__"},
        {"lone surrogates", text({0xD800, 'x', 0xDFFF}), text({0xFFFD, 'x', 0xFFFD}), "_x_"},
        {"beyond Unicode", text({'x', 0x110000}), text({'x', 0xFFFD}), "x_"},
        {"what XML holds", text({'a', '\t', 'b', '\n', 'c', '\r', 0xE000, 0xFFFD, 0x10348}),
         text({'a', '\t', 'b', '\n', 'c', '\r', 0xE000, 0xFFFD, 0x10348}), "a\tb\nc\r___"},
    };
    // Quote, apostrophe, ampersand and newline are escaped at length. "a<" and the emoji with "<"
    // mix an escaped character with a plain or a supplementary one.
    for (const wxString& part : {wxString("\""), wxString("'"), wxString("&"), wxString("\n"),
                                 wxString("a<"), wxString(L"\U0001F600<")})
    {
        const wxString longest = Repeated(part, LongestDocumentText);
        // These texts hold only legal characters, so they read back unchanged, and their ASCII
        // form is what ToAsciiBuffer gives.
        cases.push_back({"the longest text of " + part.utf8_string(), longest, longest,
                         ToAsciiBuffer(longest)});
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The one series carries the typed text everywhere the checks below read it back: name,
        // calculation block, first parameter value and, where measures are written, the unit.
        const SeriesList list = documents_test::ListOfTexts(c.typed, c.typed, c.typed, c.typed);

        // The export's names are the keys' translations: one that is no XML name gives way.
        for (const Writer& writer :
             EveryWriter([&c](const wxString& key) { return key + c.typed; }))
        {
            SCOPED_TRACE(writer.what);
            TiXmlDocument document;
            writer.write(document, list);
            const auto loaded = Loaded(documents_test::Printed(document));
            // Every writer's output, the export's included, must load with a root element before
            // anything is read.
            ASSERT_NE(loaded->GetRoot(), nullptr);
            // The export has no reader, so loading is all that is checked for it.
            if (!writer.read)
                continue;
            const std::vector<std::unique_ptr<Series>> read =
                writer.read(loaded->GetRoot()->GetChildren());
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0]->GetName(), c.stored);
            EXPECT_EQ(read[0]->GetCalcBlock(), c.stored);
            EXPECT_EQ(read[0]->GetDynParamsSettings().values.at(0), c.storedAscii);
            if (writer.measureIndent)
            {
                EXPECT_EQ(read[0]->MeasureUnitText(0), c.stored);
            }
        }

        // Two tabs share the same typed name; the second one must still read back, with its name
        // stored like any other text.
        const std::vector<TabToWrite> tabs = {{c.typed, list}, {c.typed, list}};
        TiXmlDocument document;
        WriteTabsDocument(document, tabs);
        EXPECT_EQ(ReadTabs(Loaded(documents_test::Printed(document))->GetRoot()->GetChildren())
                      .at(1)
                      .name,
                  c.stored);
    }
}

// A file of the texts at the bounds of Open, in their shortest forms, opens again once saved:
// each text then takes up to 6 times its bytes.
TEST(Writers, WhatOpenReadsAtItsBoundsOpensAgainOnceSaved)
{
    // Quotes fill attributes delimited by apostrophes, and brackets fill a CDATA section. Both are
    // their shortest source forms, yet writers escape them several times longer.
    const std::string quotes(LongestDocumentText, '"');
    const std::string brackets(LongestDocumentText, '<');
    const std::string series = "<series name='" + quotes + "' set_dyn_param='1' calc_block='" +
                               quotes + "'><measures><measure><average>1</average><measurement>" +
                               "<![CDATA[" + brackets + "]]></measurement></measure></measures>";
    const std::string archive = "<archive>" + series + "<params><param index='1' value='" + quotes +
                                "'/></params></series></archive>";
    SeriesList list;
    // Reading this archive must yield one series whose name keeps the full bound length.
    list.series = ReadArchiveSeries(Loaded(archive)->GetRoot()->GetChildren());
    ASSERT_EQ(list.series.size(), 1u);
    ASSERT_EQ(list.series[0]->GetName().length(), LongestDocumentText);
    for (const Writer& writer : EveryWriter([](const wxString& key) { return key; }))
    {
        SCOPED_TRACE(writer.what);
        TiXmlDocument document;
        writer.write(document, list);
        // Each writer's output of those texts must load again with ReadOutcome::Read.
        EXPECT_EQ(
            LoadXmlDocument(*std::make_unique<wxXmlDocument>(), documents_test::Printed(document)),
            ReadOutcome::Read);
    }
    // A tab name at the bound goes the same way: read by ReadTabs, written back, and required to
    // load.
    const std::string tabs = "<tabs><tab name='" + quotes + "'><scripts/></tab></tabs>";
    const std::vector<LoadedTab> tabsRead = ReadTabs(Loaded(tabs)->GetRoot()->GetChildren());
    ASSERT_EQ(tabsRead.size(), 1u);
    TiXmlDocument document;
    WriteTabsDocument(document, {{tabsRead[0].name, list}});
    EXPECT_EQ(
        LoadXmlDocument(*std::make_unique<wxXmlDocument>(), documents_test::Printed(document)),
        ReadOutcome::Read);
}

} // namespace
