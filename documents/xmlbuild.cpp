#include "documents/xmlbuild.h"

#include <cstdio>
#include <string_view>

namespace
{

// The toolkit's reader drops a piece of text that holds blanks alone, as indentation: so a text
// of blanks alone, and the blanks that begin a text wherever its parser happens to cut the text
// after them. A CDATA section it keeps whole. A section cannot hold "]]>", and its carriage
// returns read as line feeds: a text that does not begin with blanks alone stays plain then.
bool WrittenAsCdata(const std::string& text)
{
    const std::string_view blanks = " \t\r\n";
    if (text.empty() || blanks.find(text[0]) == std::string_view::npos)
        return false;
    if (text.find_first_not_of(blanks) == std::string::npos)
        return true;
    return text.find("]]>") == std::string::npos && text.find('\r') == std::string::npos;
}

// A CDATA section printed where the text stands, with nothing around it: TinyXML puts a section
// on a line of its own, indented, and every reader but the toolkit's takes those line breaks and
// blanks as part of the text.
class InlineCdata : public TiXmlText
{
public:
    explicit InlineCdata(const std::string& text) : TiXmlText(text) { SetCDATA(true); }

    void Print(FILE* file, int) const override { std::fprintf(file, "<![CDATA[%s]]>", Value()); }

protected:
    TiXmlNode* Clone() const override { return new InlineCdata(ValueStr()); }
};

} // namespace

TiXmlElement& AppendDeclarationAndRoot(TiXmlDocument& document, const std::string& rootName)
{
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    return AppendElement(document, rootName);
}

TiXmlElement& AppendElement(TiXmlNode& parent, const std::string& name)
{
    auto* element = new TiXmlElement(name);
    parent.LinkEndChild(element);
    return *element;
}

void AppendTextElement(TiXmlNode& parent, const std::string& name, const std::string& text)
{
    TiXmlText* node = WrittenAsCdata(text) ? new InlineCdata(text) : new TiXmlText(text);
    AppendElement(parent, name).LinkEndChild(node);
}

void SetIntegerAttribute(TiXmlElement& element, const std::string& name, int value)
{
    // The text form of the integer is printf's "%d"; the stream form would follow the global
    // C++ locale and could group digits.
    element.SetAttribute(name.c_str(), value);
}
