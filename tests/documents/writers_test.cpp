#include <gtest/gtest.h>

#include <string>

#include "documentfixture.h"
#include "documents/archivewriter.h"
#include "documents/excelwriter.h"
#include "documents/tabswriter.h"

namespace
{

using documents_test::FixtureList;
using documents_test::FixtureTabs;
using documents_test::Printed;

const char* const FirstSeriesAttributes =
    R"(number="1" name="Серия 1" truevalue="1.23457e+006" quantity="2" time="10")";
const char* const FirstSeriesSettings =
    R"( set_dyn_param="1" rollback_param="1" set_dyn_algo="1" rollback_algo="0" algorithm="2")"
    R"( calc_block="/home/оператор/книга.xls")";
const char* const SecondSeriesAttributes =
    R"(number="2" name="B&amp;&lt;" truevalue="0.5" quantity="5" time="1")";
const char* const SecondSeriesSettings =
    R"( set_dyn_param="0" rollback_param="0" set_dyn_algo="0" rollback_algo="0")"
    R"( algorithm="-1" calc_block="")";

// The measures of the first series at the given indentation.
std::string FirstMeasures(const std::string& indent)
{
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

std::string FirstParams(const std::string& indent)
{
    return indent + R"(<param index="113" value="2.5" />)" + "\n" + indent +
           R"(<param index="115" value="__" />)" + "\n";
}

const char* const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

TEST(Writers, ArchiveHoldsSettingsMeasuresAndAParamsElement)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteArchiveDocument(document, list);
    EXPECT_EQ(Printed(document),
              std::string(Declaration) + "<archive>\n" + "    <series " + FirstSeriesAttributes +
                  FirstSeriesSettings + ">\n" + FirstMeasures("        ") + "        <params>\n" +
                  FirstParams("            ") + "        </params>\n" + "    </series>\n" +
                  "    <series " + SecondSeriesAttributes + SecondSeriesSettings + ">\n" +
                  "        <measures />\n" + "    </series>\n" + "</archive>\n");
}

TEST(Writers, ScriptsHoldSettingsAndParamsWithoutMeasures)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteScriptsDocument(document, list);
    EXPECT_EQ(Printed(document), std::string(Declaration) + "<scripts>\n" + "    <series " +
                                     FirstSeriesAttributes + FirstSeriesSettings + ">\n" +
                                     FirstParams("        ") + "    </series>\n" + "    <series " +
                                     SecondSeriesAttributes + SecondSeriesSettings + " />\n" +
                                     "</scripts>\n");
}

TEST(Writers, TabsHoldEveryTabWithParamsAfterTheMeasures)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteTabsDocument(document, FixtureTabs(list));
    EXPECT_EQ(Printed(document),
              std::string(Declaration) + "<tabs>\n" + "    <tab name=\"Вкладка\">\n" +
                  "        <scripts>\n" + "            <series " + FirstSeriesAttributes +
                  FirstSeriesSettings + ">\n" + FirstMeasures("                ") +
                  FirstParams("                ") + "            </series>\n" +
                  "            <series " + SecondSeriesAttributes + SecondSeriesSettings + ">\n" +
                  "                <measures />\n" + "            </series>\n" +
                  "        </scripts>\n" + "    </tab>\n" + "    <tab name=\"2\">\n" +
                  "        <scripts />\n" + "    </tab>\n" + "</tabs>\n");
}

TEST(Writers, ExportWithoutTranslationsUsesTheKeys)
{
    const SeriesList list = FixtureList();
    TiXmlDocument document;
    WriteExcelDocument(document, list, [](const wxString& key) { return key; });
    EXPECT_EQ(Printed(document), std::string(Declaration) + "<excel>\n" + "    <series " +
                                     FirstSeriesAttributes + ">\n" + FirstMeasures("        ") +
                                     "    </series>\n" + "    <series " + SecondSeriesAttributes +
                                     ">\n" + "        <measures />\n" + "    </series>\n" +
                                     "</excel>\n");
}

TEST(Writers, ExportTranslatesNamesAndKeepsKeysThatTranslateToNoXmlName)
{
    SeriesList list;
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
    EXPECT_EQ(Printed(document),
              std::string(Declaration) + "<excel>\n" +
                  R"(    <серия number="1" name="s" truevalue="1" quantity="3" время="2">)" + "\n" +
                  "        <measures />\n" + "    </серия>\n" + "</excel>\n");
}

} // namespace
