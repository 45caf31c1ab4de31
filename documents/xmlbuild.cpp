#include "documents/xmlbuild.h"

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
    auto* node = new TiXmlText(text);
    // The toolkit's reader drops a text of blanks alone as indentation, but keeps a CDATA section.
    node->SetCDATA(!text.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos);
    AppendElement(parent, name).LinkEndChild(node);
}

void SetIntegerAttribute(TiXmlElement& element, const std::string& name, int value)
{
    // The text form of the integer is printf's "%d"; the stream form would follow the global
    // C++ locale and could group digits.
    element.SetAttribute(name.c_str(), value);
}
