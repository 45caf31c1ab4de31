#include "app/settings/settingsexchange.h"

#include <clocale>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/wfstream.h>

#include "app/settings/appsettings.h"
#include "app/settings/languagetable.h"
#include "app/settings/settingsfile.h"
#include "tests/app/settingsfile.h"
#include "tests/windowtest/windowtest.h"

namespace
{

// The settings file as the program opens and saves it, in the working directory.
const char* const SettingsPath = "./kalvit.ini";

void WriteSettingsFile(const std::string& text)
{
    wxFileOutputStream("kalvit.ini").WriteAll(text.data(), text.size());
}

struct AppSettings Load()
{
    struct AppSettings settings;
    auto config = OpenSettingsFile(SettingsPath);
    ExchangeSettings(*config, true, settings);
    return settings;
}

void Save(struct AppSettings& settings)
{
    auto config = OpenSettingsFile(SettingsPath);
    ExchangeSettings(*config, false, settings);
    EXPECT_TRUE(SaveSettingsFile(*config, SettingsPath));
}

TEST(SettingsExchange, AFirstExitWritesEveryKeyWithItsDefault)
{
    TempWorkingDirectory directory;
    struct AppSettings settings = Load();
    EXPECT_EQ(settings.x, AppSettings::NotSetPosition);
    EXPECT_EQ(settings.width, AppSettings::NotSetSize);
    // The close handler stores the frame's real place before the exit.
    settings.x = 90;
    settings.y = 187;
    settings.width = 1100;
    settings.height = 650;
    Save(settings);

    const std::map<wxString, wxString> expected = {
        {"/communication/serial_port", "COM1"},
        {"/communication/address", "255.255.255"},
        {"/settings/TimeOrDigression", "1"},
        {"/settings/value", "20"},
        {"/settings/measures", "5"},
        {"/settings/x", "90"},
        {"/settings/y", "187"},
        {"/settings/width", "1100"},
        {"/settings/height", "650"},
        {"/path/pathXML", directory.path()},
        {"/path/pathTSK", directory.path()},
    };
    EXPECT_EQ(ReadSettingsFile(), expected);
}

TEST(SettingsExchange, ValuesReadBackAsWritten)
{
    TempWorkingDirectory directory;
    struct AppSettings settings = Load();
    settings.serialPort = "ttyUSB0";
    settings.address = {10, 2, 3};
    settings.timeOrDigression = false;
    settings.value = 0.125;
    settings.measures = 12;
    settings.x = -3000;
    settings.y = 40000;
    settings.width = 10;
    settings.height = 20;
    settings.pathXML = "C:\\data\\xml files";
    settings.pathTSK = "/home/op/tasks; =[x]";
    const struct AppSettings saved = settings;
    Save(settings);
    EXPECT_EQ(ReadSettingsFile().at("/settings/value"), "0.125");

    const struct AppSettings loaded = Load();
    EXPECT_EQ(loaded.serialPort, saved.serialPort);
    EXPECT_EQ(loaded.address, saved.address);
    EXPECT_EQ(loaded.timeOrDigression, false);
    EXPECT_EQ(loaded.value.GetType(), "double");
    EXPECT_EQ(loaded.value.GetDouble(), 0.125);
    EXPECT_EQ(loaded.measures, 12);
    EXPECT_EQ(loaded.x, -3000);
    EXPECT_EQ(loaded.y, 40000);
    EXPECT_EQ(loaded.width, 10);
    EXPECT_EQ(loaded.height, 20);
    EXPECT_EQ(loaded.pathXML, saved.pathXML);
    EXPECT_EQ(loaded.pathTSK, saved.pathTSK);
}

TEST(SettingsExchange, BadValuesGiveTheDefinedResults)
{
    TempWorkingDirectory directory;
    WriteSettingsFile("[communication]\n"
                      "serial_port=\n"
                      "address=1.2\n"
                      "[settings]\n"
                      "TimeOrDigression=7\n"
                      "value=20.5\n"
                      "measures=99999999999\n"
                      "x=abc\n"
                      "y=  -12px\n"
                      "width=-99999999999\n"
                      "height=+7.9\n");
    struct AppSettings settings = Load();
    EXPECT_EQ(settings.serialPort, "COM1");
    EXPECT_EQ(settings.address, (delvo_nexil::Address{0, 0, 0}));
    EXPECT_TRUE(settings.timeOrDigression);
    EXPECT_EQ(settings.value.GetType(), "long");
    EXPECT_EQ(settings.value.GetLong(), 20);
    EXPECT_EQ(settings.measures, 2147483647);
    EXPECT_EQ(settings.x, 0);
    EXPECT_EQ(settings.y, -12);
    EXPECT_EQ(settings.width, -2147483647 - 1);
    EXPECT_EQ(settings.height, 7);

    Save(settings);
    const std::map<wxString, wxString> written = ReadSettingsFile();
    EXPECT_EQ(written.at("/communication/serial_port"), "COM1");
    EXPECT_EQ(written.at("/communication/address"), "0.0.0");
    EXPECT_EQ(written.at("/settings/TimeOrDigression"), "1");
    EXPECT_EQ(written.at("/settings/value"), "20");
}

TEST(SettingsExchange, AnEmptyPortIsWrittenEmptyAndBecomesCom1)
{
    TempWorkingDirectory directory;
    struct AppSettings settings = Load();
    settings.serialPort = "";
    Save(settings);
    EXPECT_EQ(settings.serialPort, "COM1");
    EXPECT_EQ(ReadSettingsFile().at("/communication/serial_port"), "");
}

TEST(SettingsExchange, ValueTakesTheTypeThatTheFlagSays)
{
    struct Case
    {
        const char* flag;
        const char* text;
        const char* type;
        double number;
    };
    for (const Case& c :
         {Case{"1", "20", "long", 20}, Case{"0", "20", "double", 20}, Case{"1", "20.5", "long", 20},
          Case{"0", "20.5", "double", 20.5}, Case{"0", "-1.5e-3x", "double", -0.0015},
          Case{"0", "x", "double", 0}, Case{"0", "+-5", "double", 0},
          Case{"0", " +2.5", "double", 2.5}, Case{"1", "", "long", 0},
          // Only a finite decimal number counts: no NaN, no infinity, no hexadecimal form.
          Case{"0", "nan", "double", 0}, Case{"0", " -infinity", "double", 0},
          Case{"0", "0x10", "double", 0}, Case{"0", "1e999", "double", 0}})
    {
        SCOPED_TRACE(std::string(c.flag) + " " + c.text);
        TempWorkingDirectory directory;
        WriteSettingsFile(std::string("[settings]\nTimeOrDigression=") + c.flag +
                          "\nvalue=" + c.text + "\n");
        const struct AppSettings settings = Load();
        EXPECT_EQ(settings.value.GetType(), c.type);
        EXPECT_DOUBLE_EQ(settings.value.GetDouble(), c.number);
    }
}

// Whatever bytes the file holds, the settings read from it are saved so that the next start
// reads them again.
TEST(SettingsExchange, OddBytesInTheFileReadTheSameAfterASave)
{
    const struct
    {
        std::string file;
        wxString folder;
        std::int32_t height;
    } cases[] = {
        // The lone byte 0xDC makes the file no UTF-8, so it is read in Latin-1; saved in
        // Latin-1, the bytes of the folder's "Ã©" would read as "é" at the next start.
        {"[communication]\naddress=\xdc\n[path]\npathXML=/a/\xc3\xa9\n", L"/a/\u00c3\u00a9", -1},
        // Saved with a NUL, a line would lose its end and run into the next one.
        {std::string("[settings]\0\nheight=480\n[path]\npathXML=/b\0c\n", 43), "/bc", 480},
        // A number beyond Unicode and a surrogate in UTF-8's form cannot be written back.
        {"[path]\npathXML=/\xf4\x97\x9a\x96\xed\xa0\x80\n", L"/\ufffd\ufffd", -1},
        // A key that the toolkit's format marks as fixed is the key itself; the last one counts.
        {"[settings]\nheight=1\n !height=480\n[path]\npathXML=/h\n", "/h", 480},
        {"[settings]\n!!!height=\n[path]\n!pathXML=/h\n", "/h", 0},
        // A "$" of the folder itself is no reference to expand at the next start.
        {"[path]\npathXML=/srv/\\\\$HOME/\\\\${HOME}\n", "/srv/$HOME/${HOME}", -1},
        // UTF-16 with its byte-order mark: two bytes a character, one of them 0 here.
        {std::string("\xff\xfe[\0p\0a\0t\0h\0]\0\n\0p\0a\0t\0h\0X\0M\0L\0=\0/\0u\0\n\0", 38), "/u",
         -1},
    };
    for (const auto& c : cases)
    {
        TempWorkingDirectory directory;
        WriteSettingsFile(c.file);
        struct AppSettings settings = Load();
        EXPECT_EQ(settings.pathXML, c.folder);
        EXPECT_EQ(settings.height, c.height);
        Save(settings);
        const struct AppSettings again = Load();
        EXPECT_EQ(again.pathXML, c.folder);
        EXPECT_EQ(again.height, c.height);
    }
}

TEST(SettingsExchange, ADoubleIsReadWithADecimalPointUnderACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "the locale ru_RU.UTF-8 is not generated on this machine";
    TempWorkingDirectory directory;
    WriteSettingsFile("[settings]\nTimeOrDigression=0\nvalue=20.5\n");
    const struct AppSettings settings = Load();
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(settings.value.GetDouble(), 20.5);
}

TEST(LanguageTable, NamesSelectTheirLanguageWithoutRegardToCase)
{
    EXPECT_EQ(LanguageFromName("English"), wxLANGUAGE_ENGLISH);
    EXPECT_EQ(LanguageFromName("RUSSIAN"), wxLANGUAGE_RUSSIAN);
    EXPECT_EQ(LanguageFromName("ukrainian"), wxLANGUAGE_UKRAINIAN);
    for (const char* other : {"german", "", " english", "englis"})
        EXPECT_EQ(LanguageFromName(other), wxLANGUAGE_DEFAULT) << other;

    EXPECT_EQ(LanguageName(wxLANGUAGE_ENGLISH), "english");
    EXPECT_EQ(LanguageName(wxLANGUAGE_RUSSIAN), "russian");
    EXPECT_EQ(LanguageName(wxLANGUAGE_UKRAINIAN), "ukrainian");
    EXPECT_EQ(LanguageName(wxLANGUAGE_DEFAULT), "");
    EXPECT_EQ(LanguageName(wxLANGUAGE_GERMAN), "");
}

} // namespace
