/*
 * Passes element and attribute names through the caller's translation lookup. A translation is
 * kept only when it is short enough and parses back as a lone empty element of exactly that name.
 * Otherwise the untranslated key is used.
 */
#include "documents/elementnames.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "documents/textform.h"

namespace
{

// Asks the reader with which the documents are loaded again: a name is valid when an empty
// element of that name, and nothing else, reads back.
bool IsXmlName(const std::string& utf8Name)
{
    // A name such as "a x='1'" reads back as element a with an attribute, and "a b" does not load
    // at all, so the comparison below rejects both.
    const std::string text = "<" + utf8Name + "/>";
    wxMemoryInputStream stream(text.data(), text.size());
    const wxLogNull noParseErrorMessages;
    wxXmlDocument document;
    if (!document.Load(stream, "UTF-8"))
        return false;
    const wxXmlNode* root = document.GetRoot();
    return root != nullptr && root->GetName().utf8_string() == utf8Name &&
           root->GetAttributes() == nullptr && root->GetChildren() == nullptr;
}

} // namespace

std::string TranslatedName(const std::string& key, const TranslateName& translate)
{
    const wxString translation = translate(wxString::FromUTF8(key));
    // The length is checked before converting and trial-parsing, so an overlong translation never
    // reaches the parser.
    if (translation.length() > LongestTranslatedName)
        return key;
    const std::string translated = ToUtf8Buffer(translation);
    return IsXmlName(translated) ? translated : key;
}

SeriesNames TranslatedSeriesNames(const TranslateName& translate)
{
    SeriesNames names;
    for (std::string SeriesNames::*name :
         {&SeriesNames::series, &SeriesNames::number, &SeriesNames::name, &SeriesNames::trueValue,
          &SeriesNames::quantity, &SeriesNames::time, &SeriesNames::measures, &SeriesNames::measure,
          &SeriesNames::average, &SeriesNames::measurement, &SeriesNames::accuracy,
          &SeriesNames::pulses})
        names.*name = TranslatedName(names.*name, translate);
    return names;
}
