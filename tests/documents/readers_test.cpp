#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "documentfixture.h"
#include "documents/archivereader.h"
#include "documents/archivewriter.h"
#include "documents/tabsreader.h"
#include "documents/tabswriter.h"

namespace
{

using documents_test::Described;
using documents_test::FixtureList;
using documents_test::FixtureTabs;
using documents_test::Loaded;
using documents_test::Printed;

const wxXmlNode* FirstChild(const wxXmlDocument& document)
{
    return document.GetRoot()->GetChildren();
}

SeriesList ListOf(std::vector<std::unique_ptr<Series>> series)
{
    SeriesList list;
    for (auto& one : series)
        list.Add(std::move(one));
    return list;
}

template <typename Write> std::string Written(Write write, const SeriesList& list)
{
    TiXmlDocument document;
    write(document, list);
    return Printed(document);
}

TEST(Readers, ArchiveAndScriptsReadBackAsWritten)
{
    const SeriesList fixture = FixtureList();
    const std::string archive = Written(WriteArchiveDocument, fixture);
    const SeriesList archived = ListOf(ReadArchiveSeries(FirstChild(*Loaded(archive))));
    // Written again, the series give the same bytes: nothing was lost but the Cyrillic value
    // text, which the file holds as "__".
    EXPECT_EQ(Written(WriteArchiveDocument, archived), archive);
    EXPECT_EQ(Described(*archived.series[0]),
              "number=1;name=Серия 1;true=1.23457e+006;quantity=2;time=10;flags=1110;"
              "algorithm=2;calc=/home/оператор/книга.xls;params=113:2.5,115:__,;"
              "measures=1.235e+003/имп/с/12.35/100.00,1.500e+003/имп/с/0.50/7.25,;");
    // The file keeps four digits of an unscaled value: 1234.5678 reads back as 1235.
    EXPECT_EQ(fixture.series[0]->MeasureValueText(0), "1.23");
    EXPECT_EQ(archived.series[0]->MeasureValueText(0), "1.24");
    EXPECT_EQ(archived.series[0]->UnitText(0), L"kимп/с");
    EXPECT_EQ(Described(*archived.series[1]), "number=2;name=B&<;true=0.5;quantity=5;time=1;"
                                              "flags=0000;algorithm=-1;calc=;params=;measures=;");

    const std::string scripts = Written(WriteScriptsDocument, fixture);
    const SeriesList scripted = ListOf(ReadScriptsSeries(FirstChild(*Loaded(scripts))));
    EXPECT_EQ(Written(WriteScriptsDocument, scripted), scripts);
    EXPECT_EQ(scripted.series[0]->GetMeasureCount(), 0);
    EXPECT_FALSE(scripted.series[0]->IsScaled());
}

TEST(Readers, TabsReadBackAsWritten)
{
    const SeriesList fixture = FixtureList();
    TiXmlDocument document;
    WriteTabsDocument(document, FixtureTabs(fixture));
    const std::string text = Printed(document);

    const std::vector<LoadedTab> tabs = ReadTabs(FirstChild(*Loaded(text)));
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].name, L"Вкладка");
    EXPECT_EQ(tabs[1].name, "2");
    EXPECT_TRUE(tabs[1].series.empty());
    const std::string archived =
        Described(ReadArchiveSeries(FirstChild(*Loaded(Written(WriteArchiveDocument, fixture)))));
    EXPECT_EQ(Described(tabs[0].series), archived);
}

// The largest floats, which the stored form rounds up beyond the float range, and a unit text
// of blanks alone come back as they were written.
TEST(Readers, ExtremeMeasuresAndBlankUnitsReadBackAsWritten)
{
    SeriesList list;
    for (const float value :
         {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()})
    {
        auto series = std::make_unique<Series>("s", 1.0, 1, 1, 2, "");
        series->SetMeasures({Measure(value, " ", value, value), Measure(1.0f, "\t \n", 1, 2)});
        list.Add(std::move(series));
    }
    const std::string archive = Written(WriteArchiveDocument, list);
    const SeriesList archived = ListOf(ReadArchiveSeries(FirstChild(*Loaded(archive))));
    ASSERT_EQ(archived.series.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Described(*archived.series[i]), Described(*list.series[i])) << archive;
    EXPECT_EQ(Written(WriteArchiveDocument, archived), archive);
}

// The reader's parser takes a file in pieces; blanks that begin a text and end a piece must not
// be taken for indentation, wherever the piece ends.
TEST(Readers, BlanksThatBeginAUnitTextReadBackWhereverTheFileIsCut)
{
    for (size_t padding = 0; padding < 1100; ++padding)
    {
        SeriesList list;
        auto series = std::make_unique<Series>(std::string(padding, 'n'), 1.0, 1, 1, 1, "");
        series->SetMeasures({Measure(1.0f, " V", 1, 2)});
        list.Add(std::move(series));
        const std::string archive = Written(WriteArchiveDocument, list);
        const SeriesList archived = ListOf(ReadArchiveSeries(FirstChild(*Loaded(archive))));
        ASSERT_EQ(archived.series.size(), 1u);
        ASSERT_EQ(archived.series[0]->MeasureUnitText(0), " V") << padding;
    }
}

struct ReadCase
{
    const char* document;
    // Every series read, one line each (tabs: the tab's name on a line before its series).
    const char* expected;
};

std::string ReadDescribed(const std::string& text)
{
    const auto document = Loaded(text);
    const wxString root = document->GetRoot()->GetName();
    const wxXmlNode* first = FirstChild(*document);
    if (root == "scripts")
        return Described(ReadScriptsSeries(first));
    if (root == "archive")
        return Described(ReadArchiveSeries(first));
    std::string described;
    for (const LoadedTab& tab : ReadTabs(first))
        described += "tab " + tab.name.utf8_string() + "\n" + Described(tab.series);
    return described;
}

void ExpectReadAs(const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadDescribed(c.document), c.expected) << c.document;
}

const char* const Defaults =
    "name=;true=0;quantity=0;time=0;flags=0000;algorithm=-1;calc=;params=;measures=;\n";

TEST(Readers, ConversionsOfTheStoredTexts)
{
    ExpectReadAs({
        // A flag is set by 1 alone; parameters are read only when their flag is set.
        {R"(<archive><series number="1" set_dyn_param="2" rollback_param="01" set_dyn_algo="-1"
             rollback_algo="1abc"><measures/><params><param index="1" value="v"/></params>
             </series></archive>)",
         "number=1;name=;true=0;quantity=0;time=0;flags=0101;algorithm=-1;calc=;params=;"
         "measures=;\n"},
        // The number stays as stored; numbers take their leading part, 0 without one or beyond
        // 32 bits; an index keeps its low 8 bits; an algorithm below none is none.
        {R"(<archive><series number="7" truevalue="1.5abc" quantity="5000000000" time=" 12s"
             set_dyn_param="1" algorithm="-5"><measures/><params><param index="300" value="a"/>
             <param index="-1" value="b"/></params></series></archive>)",
         "number=7;name=;true=1.5;quantity=0;time=12;flags=1000;algorithm=-1;calc=;"
         "params=44:a,255:b,;measures=;\n"},
        // Beyond 64 bits too.
        {R"(<archive><series number="99999999999999999999" quantity="-9223372036854775809"
             time="18446744073709551617" set_dyn_param="1" rollback_param="18446744073709551617"
             ><measures/><params><param index="99999999999999999999" value="c"/></params>
             </series></archive>)",
         "number=0;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;params=0:c,;"
         "measures=;\n"},
        // Stored values are unscaled, and scaled again when read.
        {R"(<archive><series algorithm="-1"><measures><measure><average>1.235e+003</average>
             <measurement>V</measurement><accuracy>1.5</accuracy><pulses>2</pulses></measure>
             </measures></series></archive>)",
         "number=0;name=;true=0;quantity=0;time=0;flags=0000;algorithm=-1;calc=;params=;"
         "measures=1.235e+003/V/1.50/2.00,;\n"},
        // Each series gets its own parameters only, in the layout of its document.
        {R"(<scripts><series number="1" set_dyn_param="1" algorithm="0"><param index="3"
             value="x"/></series><series number="2" set_dyn_param="1"/></scripts>)",
         "number=1;name=;true=0;quantity=0;time=0;flags=1000;algorithm=0;calc=;params=3:x,;"
         "measures=;\nnumber=2;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;"
         "params=;measures=;\n"},
        {R"(<tabs><tab name="a"><scripts><series number="1" set_dyn_param="1"><measures/>
             <param index="4" value="y"/><param index="5" value="z"/></series></scripts></tab>
             <tab name="b"><scripts><series number="1" set_dyn_param="1"><measures/></series>
             </scripts></tab></tabs>)",
         "tab a\nnumber=1;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;"
         "params=4:y,5:z,;measures=;\ntab b\nnumber=1;name=;true=0;quantity=0;time=0;"
         "flags=1000;algorithm=-1;calc=;params=;measures=;\n"},
    });
}

TEST(Readers, AnAlgorithmThatNoPointCanNumberIsNoneWhateverItsSize)
{
    // The point takes an algorithm as the byte index + 1: 254 is the last index it can hold.
    // Beyond 32 bits no index may wrap into one, beyond 64 bits neither.
    const std::pair<const char*, int> cases[] = {
        {"-1", -1},
        {"0", 0},
        {"43", 43},
        {"254", 254},
        {" 7x", 7},
        {"255", -1},
        {"300", -1},
        {"2147483647", -1},
        {"-2147483648", -1},
        {"-2", -1},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"4294967295", -1},
        {"4294967296", -1},
        {"4294967297", -1},
        {"9223372036854775807", -1},
        {"9223372036854775808", -1},
        {"18446744073709551616", -1},
        {"-9223372036854775809", -1},
        {"99999999999999999999999999", -1},
    };
    for (const auto& [stored, expected] : cases)
    {
        const std::string described = ReadDescribed(std::string(R"(<scripts><series algorithm=")") +
                                                    stored + "\"/></scripts>");
        EXPECT_NE(described.find(";algorithm=" + std::to_string(expected) + ";"), std::string::npos)
            << stored << ": " << described;
    }
}

TEST(Readers, DocumentsOfOtherShapesReadAsFarAsTheyGo)
{
    const std::string defaults = Defaults;
    ExpectReadAs({
        // No children: no measures, no parameters even when they are asked for.
        {R"(<archive><series number="3" set_dyn_param="1"/></archive>)",
         "number=3;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;params=;"
         "measures=;\n"},
        // A missing attribute reads as its default, not as the text read before it.
        {R"(<archive><series number="5" name="7" quantity="9"/></archive>)",
         "number=5;name=7;true=0;quantity=9;time=0;flags=0000;algorithm=-1;calc=;params=;"
         "measures=;\n"},
        {"<archive><series/></archive>", ("number=0;" + defaults).c_str()},
        // Missing texts of a measure read as empty; a text directly in a measure is none of
        // its four.
        {R"(<archive><series><measures><measure><a>5</a><b>V</b></measure><measure>8</measure>
             <measure><a/><b/><c>x</c><d>1e400</d></measure></measures></series></archive>)",
         "number=0;name=;true=0;quantity=0;time=0;flags=0000;algorithm=-1;calc=;params=;"
         "measures=5.000e+000/V/0.00/0.00,0.000e+000//0.00/0.00,0.000e+000//0.00/0.00,;\n"},
        // Parameters asked for without a params element; a param without attributes.
        {R"(<archive><series set_dyn_param="1"><measures/></series><series set_dyn_param="1">
             <measures/><params><param/></params></series></archive>)",
         "number=0;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;params=;"
         "measures=;\nnumber=0;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;"
         "params=0:,;measures=;\n"},
        // Comments and processing instructions hold no position anywhere.
        {R"(<archive><!-- c --><?pi x?><series set_dyn_param="1"><!-- c --><measures><?pi y?>
             <measure><!-- c --><a>2</a><?pi z?><b>A</b><c>3</c><d>4</d></measure><!-- c -->
             </measures><!-- c --><params><!-- c --><param index="9" value="w"/></params>
             </series><!-- c --></archive>)",
         "number=0;name=;true=0;quantity=0;time=0;flags=1000;algorithm=-1;calc=;params=9:w,;"
         "measures=2.000e+000/A/3.00/4.00,;\n"},
        {R"(<scripts><?pi x?><series number="2"/><!-- c --></scripts>)",
         ("number=2;" + defaults).c_str()},
        // A tab without children or name; elements of any name are tabs and series.
        {R"(<tabs><!-- c --><tab name="e"/><tab><!-- c --><list><!-- c --><item number="4"/>
             </list></tab></tabs>)",
         ("tab e\ntab \nnumber=4;" + defaults).c_str()},
    });
    EXPECT_TRUE(ReadArchiveSeries(nullptr).empty());
    EXPECT_TRUE(ReadTabs(nullptr).empty());
}

} // namespace
