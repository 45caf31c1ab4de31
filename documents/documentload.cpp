#include "documents/documentload.h"

#include <memory>

#include <expat.h>
#include <wx/ffile.h>
#include <wx/log.h>

namespace
{

struct Shape
{
    XML_Parser parser;
    int depth = 0;
};

void Refuse(Shape& shape)
{
    XML_StopParser(shape.parser, XML_FALSE);
}

void XMLCALL StartElement(void* data, const XML_Char*, const XML_Char**)
{
    Shape& shape = *static_cast<Shape*>(data);
    if (++shape.depth > DeepestDocumentNesting)
        Refuse(shape);
}

void XMLCALL EndElement(void* data, const XML_Char*)
{
    --static_cast<Shape*>(data)->depth;
}

// Declarations in a file of their own are never read, so what they declare could not be expanded.
void XMLCALL DocumentType(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*,
                          int)
{
    if (systemId != nullptr)
        Refuse(*static_cast<Shape*>(data));
}

void XMLCALL EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    Refuse(*static_cast<Shape*>(data));
}

// A reference to an entity that was not declared, in text or as a parameter entity between the
// declarations (which could declare further entities).
void XMLCALL SkippedEntity(void* data, const XML_Char*, int)
{
    Refuse(*static_cast<Shape*>(data));
}

// The toolkit reads an encoding that the parser does not know as one byte per character; so
// does the pass, which needs the structure only, not the characters.
int XMLCALL OneBytePerCharacter(void*, const XML_Char*, XML_Encoding* info)
{
    for (int byte = 0; byte < 256; ++byte)
        info->map[byte] = byte;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

bool HasReadableShape(const wxString& path)
{
    wxFFile file;
    {
        const wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return false;
    }
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser)
        return false;
    Shape shape{parser.get()};
    XML_SetUserData(parser.get(), &shape);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetStartDoctypeDeclHandler(parser.get(), DocumentType);
    XML_SetEntityDeclHandler(parser.get(), EntityDeclaration);
    // So that a parameter entity reference is reported; no external entity is read all the same.
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_ALWAYS);
    XML_SetSkippedEntityHandler(parser.get(), SkippedEntity);
    XML_SetUnknownEncodingHandler(parser.get(), OneBytePerCharacter, nullptr);

    constexpr int ChunkSize = 64 * 1024;
    for (;;)
    {
        void* buffer = XML_GetBuffer(parser.get(), ChunkSize);
        if (buffer == nullptr)
            return false;
        const size_t read = file.Read(buffer, ChunkSize);
        if (file.Error())
            return false;
        const bool last = read < static_cast<size_t>(ChunkSize);
        if (XML_ParseBuffer(parser.get(), static_cast<int>(read), last) != XML_STATUS_OK)
            return false;
        if (last)
            return true;
    }
}

bool LoadXmlDocument(wxXmlDocument& document, const wxString& path)
{
    if (!HasReadableShape(path))
        return false;
    const wxLogNull quiet;
    return document.Load(path, "UTF-8") && document.GetRoot() != nullptr;
}
