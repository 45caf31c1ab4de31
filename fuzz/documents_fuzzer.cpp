// Two properties of the documents, on every input:
// - An XML document as the Open command meets it: loaded as Open loads a file's bytes (the
//   streaming pass, then the toolkit's reader on the same buffer) and read by the reader of its
//   root (archive, scripts or tabs). A document that was read is written back
//   as the Save command writes it and read again: it must give the same series, as their stored
//   forms show them (a parameter value is stored in ASCII, so its other characters come back as
//   "_"; numbers come back as their stored texts).
// - The input as the texts of a series and its tab, which may hold any character, also those
//   that no XML document can, up to the longest that may be typed or read: every kind that Save
//   writes must load again, and the archive, scripts and tabs must read back to the texts as
//   stored, each character that XML cannot hold as U+FFFD.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tinyxml.h>
#include <wx/xml/xml.h>

#include "documents/archivereader.h"
#include "documents/archivewriter.h"
#include "documents/documentkind.h"
#include "documents/documentload.h"
#include "documents/documentshape.h"
#include "documents/excelwriter.h"
#include "documents/tabsreader.h"
#include "documents/tabswriter.h"
#include "documents/textform.h"
#include "fuzzsupport.h"
#include "tests/documents/documentfixture.h"

using documents_test::Described;
using documents_test::ListOfTexts;
using documents_test::Printed;
using kalvit_fuzz::Require;
using kalvit_fuzz::TextFromBytes;

namespace
{

// The document as Open loads the bytes of a file: the streaming pass and the toolkit's reader on
// the same buffer.
std::unique_ptr<wxXmlDocument> Load(const char* bytes, std::size_t size)
{
    auto document = std::make_unique<wxXmlDocument>();
    if (LoadXmlDocument(*document, std::string(bytes, size)) != ReadOutcome::Read)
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

// The texts of one series and its tab, taken from the input's pieces between NUL bytes; a piece
// that begins with 0x01 gives a character per two bytes that follow (low byte first, neither of
// them NUL), so that lone surrogates and U+FFFE reach the writers as well as the control
// characters of UTF-8 do; one that begins with 0x02 repeats the text of the rest of the piece
// until it is as long as a text that may be typed or read, so that the longest texts of the
// worst characters reach them. Every text is cut to that length.
struct Texts
{
    wxString name;
    wxString unit;
    wxString path;
    wxString value;
    wxString tabName;
    // Appended to every key of the export, whose names are the keys' translations.
    wxString translation;
};

wxString PieceText(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || data[0] > 0x02)
        return TextFromBytes(data, size);
    if (data[0] == 0x02)
    {
        const wxString part = PieceText(data + 1, size - 1);
        wxString text;
        while (!part.empty() && text.length() < LongestDocumentText)
            text += part;
        return text;
    }
    wxString text;
    for (std::size_t at = 1; at + 1 < size; at += 2)
        text += wxUniChar(static_cast<wxUint32>(data[at] | data[at + 1] << 8));
    return text;
}

Texts TextsOf(const std::uint8_t* data, std::size_t size)
{
    Texts texts;
    wxString* const fields[] = {&texts.name,  &texts.unit,    &texts.path,
                                &texts.value, &texts.tabName, &texts.translation};
    std::size_t begin = 0;
    for (wxString* field : fields)
    {
        if (begin > size)
            break;
        std::size_t end = begin;
        while (end < size && data[end] != 0)
            ++end;
        *field = PieceText(data + begin, end - begin).Left(LongestDocumentText);
        begin = end + 1;
    }
    return texts;
}

std::string Shown(const wxString& text)
{
    std::string shown;
    for (const wxUniChar character : text)
        shown += wxString::Format("\\u%04X", character.GetValue()).utf8_string();
    return shown;
}

// The message is built only for a failure: the texts are compared for every kind of every input.
void RequireText(const wxString& read, const wxString& stored, const char* what,
                 const std::string& written)
{
    if (read != stored)
        kalvit_fuzz::PropertyFailed(std::string(what) + " reads back as stored: " + Shown(read) +
                                    " against " + Shown(stored) + "\n--- written:\n" + written);
}

// The reader drops blanks that begin a text where a CDATA section cannot hold the text: with
// "]]>" or a carriage return in it.
bool UnitReadsBackWhole(const wxString& unit)
{
    const wxString stored = XmlCharacters(unit);
    return stored.empty() || wxString(" \t\r\n").find(stored[0]) == wxString::npos ||
           (stored.find("]]>") == wxString::npos && stored.find('\r') == wxString::npos);
}

void CheckWrittenTexts(const std::uint8_t* data, std::size_t size)
{
    const Texts texts = TextsOf(data, size);
    const SeriesList list = ListOfTexts(texts.name, texts.path, texts.unit, texts.value);

    TiXmlDocument exported;
    WriteExcelDocument(exported, list,
                       [&texts](const wxString& key) { return key + texts.translation; });
    const std::string exportText = Printed(exported);
    Require(Load(exportText.data(), exportText.size()) != nullptr,
            "a written export loads:\n" + exportText);

    const DocumentKind kinds[] = {DocumentKind::Archive, DocumentKind::Scripts, DocumentKind::Tabs};
    for (const DocumentKind kind : kinds)
    {
        TiXmlDocument document;
        if (kind == DocumentKind::Tabs)
            WriteTabsDocument(document, {{texts.tabName, list}});
        else if (kind == DocumentKind::Scripts)
            WriteScriptsDocument(document, list);
        else
            WriteArchiveDocument(document, list);
        const std::string written = Printed(document);
        const auto loaded = Load(written.data(), written.size());
        Require(loaded != nullptr, "a written document loads:\n" + written);
        const wxXmlNode* first = loaded->GetRoot()->GetChildren();
        std::vector<std::unique_ptr<Series>> read;
        if (kind == DocumentKind::Tabs)
        {
            std::vector<LoadedTab> tabs = ReadTabs(first);
            Require(tabs.size() == 1, "a written tab reads back");
            RequireText(tabs[0].name, XmlCharacters(texts.tabName), "a tab name", written);
            read = std::move(tabs[0].series);
        }
        else
            read =
                kind == DocumentKind::Scripts ? ReadScriptsSeries(first) : ReadArchiveSeries(first);
        Require(read.size() == 1, "a written series reads back:\n" + written);
        RequireText(read[0]->GetName(), XmlCharacters(texts.name), "a name", written);
        RequireText(read[0]->GetCalcBlock(), XmlCharacters(texts.path), "a path", written);
        const std::vector<wxString> values = read[0]->GetDynParamsSettings().values;
        Require(values.size() == 1, "a written parameter value reads back:\n" + written);
        RequireText(values[0], wxString(ToAsciiBuffer(texts.value)), "a value text", written);
        if (kind != DocumentKind::Scripts && UnitReadsBackWhole(texts.unit))
            RequireText(read[0]->MeasureUnitText(0), XmlCharacters(texts.unit), "a unit text",
                        written);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kalvit_fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckWrittenTexts(data, size);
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
    Require(*readAgain == *read, "a written document reads again to the same series:\n" + *read +
                                     "---\n" + *readAgain + "--- written:\n" + written);
    return 0;
}
