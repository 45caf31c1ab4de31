// A settings file as the program meets it at start-up: loaded, saved at exit and loaded again by
// the next start, which must give the same settings (as far as their stored forms hold them);
// whatever the file holds, the loaded settings lie within the ranges of their fields.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include "app/settings/appsettings.h"
#include "app/settings/languagetable.h"
#include "app/settings/settingsexchange.h"
#include "app/settings/settingsfile.h"
#include "device/numbertext.h"
#include "fuzzsupport.h"

using kalvit_fuzz::Require;

namespace
{

// The settings file, by its full path: the fuzzer keeps the working directory in which it was
// started, where it keeps its corpus.
std::string& SettingsFile()
{
    static std::string path;
    return path;
}

struct Loaded
{
    int language = wxLANGUAGE_DEFAULT;
    struct AppSettings settings;
};

void Load(wxFileConfig& config, Loaded& loaded)
{
    config.SetPath("/i18n");
    loaded.language = LanguageFromName(config.Read("Language", wxString()));
    ExchangeSettings(config, true, loaded.settings);
}

void Save(wxFileConfig& config, Loaded& loaded)
{
    config.SetPath("/i18n");
    config.Write("Language", LanguageName(loaded.language));
    ExchangeSettings(config, false, loaded.settings);
}

// A double of "value" is stored with 14 significant digits ("%.14g"), so it is the same when its
// stored text is.
bool SameValue(const wxVariant& a, const wxVariant& b)
{
    if (a.GetType() != b.GetType())
        return false;
    if (a.GetType() == "long")
        return a.GetLong() == b.GetLong();
    return FormatNumber("%.14g", a.GetDouble()) == FormatNumber("%.14g", b.GetDouble());
}

std::string Differences(const Loaded& a, const Loaded& b)
{
    const struct AppSettings& x = a.settings;
    const struct AppSettings& y = b.settings;
    std::string differences;
    const auto compare = [&](bool same, const char* field)
    {
        if (!same)
            differences += std::string(" ") + field;
    };
    const auto compareText = [&](const wxString& first, const wxString& second, const char* field)
    {
        if (first != second)
            differences += std::string(" ") + field + " \"" + first.utf8_string() + "\" \"" +
                           second.utf8_string() + "\"";
    };
    compare(a.language == b.language, "language");
    compareText(x.serialPort, y.serialPort, "serial_port");
    compare(x.address == y.address, "address");
    compare(x.timeOrDigression == y.timeOrDigression, "TimeOrDigression");
    compare(SameValue(x.value, y.value), "value");
    compare(x.measures == y.measures, "measures");
    compare(x.x == y.x && x.y == y.y, "x/y");
    compare(x.width == y.width && x.height == y.height, "width/height");
    compareText(x.pathXML, y.pathXML, "pathXML");
    compareText(x.pathTSK, y.pathTSK, "pathTSK");
    return differences;
}

// What the rest of the program may rely on after a load.
void CheckRanges(const Loaded& loaded)
{
    const struct AppSettings& settings = loaded.settings;
    Require(loaded.language == wxLANGUAGE_DEFAULT || loaded.language == wxLANGUAGE_ENGLISH ||
                loaded.language == wxLANGUAGE_RUSSIAN || loaded.language == wxLANGUAGE_UKRAINIAN,
            "the language is the default or one of the table");
    Require(!settings.serialPort.empty(), "the serial port is named");
    if (settings.timeOrDigression)
        Require(settings.value.GetType() == "long" &&
                    settings.value.GetLong() >= std::numeric_limits<std::int32_t>::min() &&
                    settings.value.GetLong() <= std::numeric_limits<std::int32_t>::max(),
                "the value is a 32-bit integer under TimeOrDigression");
    else
        Require(settings.value.GetType() == "double" && std::isfinite(settings.value.GetDouble()),
                "the value is a finite double without TimeOrDigression");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kalvit_fuzz::StartToolkit();
    // A folder of its own, in memory where there is one.
    char folder[] = "/dev/shm/kalvit-settings-fuzz-XXXXXX";
    char fallback[] = "/tmp/kalvit-settings-fuzz-XXXXXX";
    const char* made = mkdtemp(folder);
    if (made == nullptr)
        made = mkdtemp(fallback);
    if (made == nullptr)
    {
        std::perror("settings fuzzer folder");
        std::exit(1);
    }
    SettingsFile() = std::string(made) + "/kalvit.ini";
    // The folder goes with the fuzzer.
    std::atexit(
        []
        {
            std::remove(SettingsFile().c_str());
            rmdir(wxPathOnly(SettingsFile()).fn_str());
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(SettingsFile().c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        kalvit_fuzz::PropertyFailed("the settings file could not be written");

    Loaded first;
    {
        auto config = OpenSettingsFile(SettingsFile());
        Load(*config, first);
        CheckRanges(first);
        Loaded saved = first;
        Save(*config, saved);
        Require(Differences(first, saved).empty(),
                "saving leaves the settings as they were:" + Differences(first, saved));
        Require(SaveSettingsFile(*config, SettingsFile()), "the settings file is saved");
    }
    Loaded second;
    {
        auto config = OpenSettingsFile(SettingsFile());
        Load(*config, second);
    }
    Require(Differences(first, second).empty(),
            "load, save, load gives the same settings:" + Differences(first, second));
    return 0;
}
