#include "tests/windowtest/windowtest.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <wx/filename.h>
#include <wx/translation.h>

#include "app/catalogloader.h"
#include "tests/catalogs/messagecatalog.h"

namespace
{

constexpr const char* Domain = "kalvitcatalogtest";

// An environment variable set for the object's lifetime.
class EnvironmentValue
{
public:
    EnvironmentValue(const char* name, const wxString& value) : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, value.utf8_string().c_str(), 1);
    }
    ~EnvironmentValue()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

void WriteCatalog(const wxString& folder, const std::string& lang)
{
    const wxString messages = folder + "/" + lang + "/LC_MESSAGES";
    ASSERT_TRUE(wxFileName::Mkdir(messages, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::ofstream((messages + "/" + Domain + ".mo").utf8_string(), std::ios::binary)
        << MessageCatalog({{"Hello", "Hello in " + lang}});
}

// "Hello" as translations for the system's default language read it with loader.
wxString Hello(wxTranslationsLoader* loader)
{
    wxTranslations translations;
    translations.SetLoader(loader);
    translations.SetLanguage(wxLANGUAGE_DEFAULT);
    translations.AddCatalog(Domain);
    const wxString* text = translations.GetTranslatedString("Hello", Domain);
    return text ? *text : wxString("Hello");
}

TEST(CatalogLoader, ChoosesTheCatalogThatTheToolkitsOwnLoaderChooses)
{
    // Catalogs in a search folder of the toolkit's own, named by LC_PATH.
    TempWorkingDirectory folder;
    const EnvironmentValue searchFolder("LC_PATH", folder.path());
    for (const char* lang : {"de", "fr_CA", "pt", "it.UTF-8"})
        WriteCatalog(folder.path(), lang);

    const struct
    {
        const char* languages;
        const char* hello;
    } cases[] = {
        {"de", "Hello in de"},
        {"de_AT", "Hello in de"},       // the language without its region
        {"ja:pt_BR:de", "Hello in pt"}, // the first preferred language that has the catalog
        {"fr_CA", "Hello in fr_CA"},
        {"fr", "Hello in fr_CA"},    // another region when the language has none itself
        {"fr:de", "Hello in de"},    // but a later language that has it goes first
        {"it", "Hello in it.UTF-8"}, // the folder with the encoding
        {"es", "Hello"},             // none
        {"en_US:de", "Hello"},       // the texts' own language comes first
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.languages);
        // LANGUAGE holds the languages that the system prefers, in order.
        const EnvironmentValue preferred("LANGUAGE", c.languages);
        const wxString stock = Hello(new wxFileTranslationsLoader);
        EXPECT_EQ(Hello(new CatalogLoader(wxString())), stock);
        EXPECT_EQ(c.hello, stock);
    }
}

} // namespace
