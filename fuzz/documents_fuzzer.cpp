// An XML document as the Open command meets it: loaded by the toolkit's reader and read by the
// reader of its root (archive, scripts or tabs). A document that was read is written back as
// the Save command writes it and read again: it must give the same series, as their stored
// forms show them (a parameter value is stored in ASCII, so its other characters come back as
// "_"; numbers come back as their stored texts).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tinyxml.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "documents/archivereader.h"
#include "documents/archivewriter.h"
#include "documents/documentkind.h"
#include "documents/tabsreader.h"
#include "documents/tabswriter.h"
#include "documents/textform.h"
#include "fuzzsupport.h"
#include "tests/documents/documentfixture.h"

using documents_test::Described;
using documents_test::Printed;
using kalvit_fuzz::Require;

namespace
{

std::unique_ptr<wxXmlDocument> Load(const char* bytes, std::size_t size)
{
    wxMemoryInputStream stream(bytes, size);
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(stream, "UTF-8") || document->GetRoot() == nullptr)
        return nullptr;
    return document;
}

// The series as a document stores them: a parameter value in ASCII, with "_" for every other
// character.
std::vector<std::unique_ptr<Series>> AsStored(std::vector<std::unique_ptr<Series>> series)
{
    for (const auto& one : series)
    {
        DynParamsSettings settings = one->GetDynParamsSettings();
        for (wxString& value : settings.values)
            value = wxString(ToAsciiBuffer(value));
        one->SetDynParamsSettings(settings);
    }
    return series;
}

SeriesList ListOf(std::vector<std::unique_ptr<Series>> series)
{
    SeriesList list;
    list.series = std::move(series);
    return list;
}

// The series that the reader of the root's kind reads, described; nothing for another root.
std::optional<std::string> Read(const wxXmlDocument& document, DocumentKind& kind)
{
    const std::optional<DocumentKind> rootKind = KindOfRoot(document.GetRoot()->GetName());
    if (!rootKind)
        return std::nullopt;
    kind = *rootKind;
    const wxXmlNode* first = document.GetRoot()->GetChildren();
    if (kind == DocumentKind::Archive)
        return Described(AsStored(ReadArchiveSeries(first)));
    if (kind == DocumentKind::Scripts)
        return Described(AsStored(ReadScriptsSeries(first)));
    std::string text;
    for (LoadedTab& tab : ReadTabs(first))
        text += "tab " + tab.name.utf8_string() + "\n" + Described(AsStored(std::move(tab.series)));
    return text;
}

// The document that Save writes for what the reader of the kind read.
std::string WrittenBack(const wxXmlDocument& document, DocumentKind kind)
{
    const wxXmlNode* first = document.GetRoot()->GetChildren();
    TiXmlDocument written;
    if (kind == DocumentKind::Tabs)
    {
        std::vector<LoadedTab> tabs = ReadTabs(first);
        std::vector<SeriesList> lists;
        lists.reserve(tabs.size());
        std::vector<TabToWrite> pages;
        for (LoadedTab& tab : tabs)
        {
            lists.push_back(ListOf(std::move(tab.series)));
            pages.push_back({tab.name, lists.back()});
        }
        WriteTabsDocument(written, pages);
    }
    else if (kind == DocumentKind::Scripts)
        WriteScriptsDocument(written, ListOf(ReadScriptsSeries(first)));
    else
        WriteArchiveDocument(written, ListOf(ReadArchiveSeries(first)));
    return Printed(written);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kalvit_fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = Load(reinterpret_cast<const char*>(data), size);
    if (!document)
        return 0;
    DocumentKind kind = DocumentKind::Archive;
    const std::optional<std::string> read = Read(*document, kind);
    if (!read)
        return 0;
    const std::string written = WrittenBack(*document, kind);
    const auto again = Load(written.data(), written.size());
    Require(again != nullptr, "a written document loads:\n" + written);
    DocumentKind kindAgain = DocumentKind::Archive;
    const std::optional<std::string> readAgain = Read(*again, kindAgain);
    Require(readAgain && kindAgain == kind, "a written document has its root");
    Require(*readAgain == *read,
            "a written document reads again to the same series:\n" + *read + "---\n" + *readAgain +
                "--- written:\n" + written);
    return 0;
}
