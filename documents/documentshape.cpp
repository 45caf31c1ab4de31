#include "documents/documentshape.h"

#include <algorithm>
#include <memory>

#include <expat.h>

namespace
{

struct Shape
{
    XML_Parser parser;
    int depth = 0;
    long nodes = 0;
    // Where the latest event ended: what lies between it and the bytes handed over is a piece
    // that the parser still gathers.
    XML_Index pieceStart = 0;
    // The text that the toolkit would gather into one node: from its first part that is not
    // blank, or from the start of a CDATA section, to the next element, comment or instruction.
    bool inText = false;
    bool inCdata = false;
    XML_Index textStart = 0;
    // Bytes of the text so far, and what the toolkit's copies of all texts cost so far.
    std::uint64_t textLength = 0;
    std::uint64_t textCopies = 0;
    std::uint64_t textCopyBudget = 0;
};

Shape& ShapeOf(void* data)
{
    return *static_cast<Shape*>(data);
}

void Refuse(Shape& shape)
{
    XML_StopParser(shape.parser, XML_FALSE);
}

XML_Index EventEnd(const Shape& shape)
{
    return XML_GetCurrentByteIndex(shape.parser) + XML_GetCurrentByteCount(shape.parser);
}

// A piece of markup was read whole; false when it was refused.
bool Piece(Shape& shape, long nodes)
{
    shape.inText = false;
    shape.nodes += nodes;
    shape.pieceStart = EventEnd(shape);
    if (XML_GetCurrentByteCount(shape.parser) > static_cast<int>(LongestDocumentPiece) ||
        shape.nodes > MostDocumentNodes)
    {
        Refuse(shape);
        return false;
    }
    return true;
}

void XMLCALL StartElement(void* data, const XML_Char*, const XML_Char** attributes)
{
    Shape& shape = ShapeOf(data);
    int count = 0;
    while (attributes[2 * count] != nullptr)
        ++count;
    if (Piece(shape, 1 + count) &&
        (++shape.depth > DeepestDocumentNesting || count > MostAttributes))
        Refuse(shape);
}

void XMLCALL EndElement(void* data, const XML_Char*)
{
    Shape& shape = ShapeOf(data);
    --shape.depth;
    Piece(shape, 0);
}

bool IsBlank(const XML_Char* text, int length)
{
    return std::all_of(text, text + length,
                       [](XML_Char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

void StartText(Shape& shape)
{
    shape.inText = true;
    shape.textStart = XML_GetCurrentByteIndex(shape.parser);
    shape.textLength = 0;
    ++shape.nodes;
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length)
{
    Shape& shape = ShapeOf(data);
    shape.pieceStart = EventEnd(shape);
    // Blank parts before a text make no node of the toolkit's.
    if (!shape.inText && !shape.inCdata && IsBlank(text, length))
        return;
    if (!shape.inText)
        StartText(shape);
    shape.textLength += static_cast<std::uint64_t>(length);
    shape.textCopies += shape.textLength;
    if (shape.textCopies > shape.textCopyBudget ||
        shape.pieceStart - shape.textStart > static_cast<XML_Index>(LongestDocumentPiece) ||
        shape.nodes > MostDocumentNodes)
        Refuse(shape);
}

void XMLCALL StartCdata(void* data)
{
    Shape& shape = ShapeOf(data);
    shape.pieceStart = EventEnd(shape);
    shape.inCdata = true;
    StartText(shape);
}

// The text goes on after the section: the toolkit may add what follows to the section's node.
void XMLCALL EndCdata(void* data)
{
    Shape& shape = ShapeOf(data);
    shape.pieceStart = EventEnd(shape);
    shape.inCdata = false;
}

void XMLCALL Comment(void* data, const XML_Char*)
{
    Piece(ShapeOf(data), 1);
}

void XMLCALL Instruction(void* data, const XML_Char*, const XML_Char*)
{
    Piece(ShapeOf(data), 1);
}

// Everything else: the XML declaration, the document type's parts, blanks outside the root.
void XMLCALL Other(void* data, const XML_Char*, int)
{
    Piece(ShapeOf(data), 0);
}

// Declarations in a file of their own are never read, so what they declare could not be
// expanded; a document type of the file's own passes only as long as it declares nothing.
void XMLCALL DocumentType(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*,
                          int)
{
    Shape& shape = ShapeOf(data);
    if (systemId != nullptr)
        Refuse(shape);
    else
        Piece(shape, 0);
}

void XMLCALL ElementDeclaration(void* data, const XML_Char*, XML_Content* model)
{
    XML_FreeContentModel(ShapeOf(data).parser, model);
    Refuse(ShapeOf(data));
}

void XMLCALL AttributeListDeclaration(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                      const XML_Char*, int)
{
    Refuse(ShapeOf(data));
}

void XMLCALL EntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    Refuse(ShapeOf(data));
}

void XMLCALL NotationDeclaration(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                 const XML_Char*)
{
    Refuse(ShapeOf(data));
}

// A reference to an entity that was not declared, in text or as a parameter entity between the
// declarations (which could declare further entities).
void XMLCALL SkippedEntity(void* data, const XML_Char*, int)
{
    Refuse(ShapeOf(data));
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

ReadOutcome CheckDocumentShape(const std::string& bytes, const KeepGoing& keepGoing)
{
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser)
        return ReadOutcome::Refused;
    Shape shape{parser.get()};
    shape.textCopyBudget = TextCopyAllowance + TextCopiesPerByte * bytes.size();
    XML_Parser p = parser.get();
    XML_SetUserData(p, &shape);
    XML_SetElementHandler(p, StartElement, EndElement);
    XML_SetCharacterDataHandler(p, CharacterData);
    XML_SetCdataSectionHandler(p, StartCdata, EndCdata);
    XML_SetCommentHandler(p, Comment);
    XML_SetProcessingInstructionHandler(p, Instruction);
    // Expanding, so that the default handler changes nothing of what the parser reports.
    XML_SetDefaultHandlerExpand(p, Other);
    XML_SetStartDoctypeDeclHandler(p, DocumentType);
    XML_SetElementDeclHandler(p, ElementDeclaration);
    XML_SetAttlistDeclHandler(p, AttributeListDeclaration);
    XML_SetEntityDeclHandler(p, EntityDeclaration);
    XML_SetNotationDeclHandler(p, NotationDeclaration);
    // So that a parameter entity reference is reported; no external entity is read all the same.
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_ALWAYS);
    XML_SetSkippedEntityHandler(p, SkippedEntity);
    XML_SetUnknownEncodingHandler(p, OneBytePerCharacter, nullptr);

    constexpr std::size_t ChunkSize = 64 * 1024;
    std::size_t at = 0;
    do
    {
        if (keepGoing && !keepGoing())
            return ReadOutcome::Stopped;
        const std::size_t length = std::min(ChunkSize, bytes.size() - at);
        const bool last = at + length == bytes.size();
        if (XML_Parse(p, bytes.data() + at, static_cast<int>(length), last) != XML_STATUS_OK)
            return ReadOutcome::Refused;
        at += length;
        // A piece still gathered beyond the bound is refused before the parser gathers more.
        if (static_cast<XML_Index>(at) - shape.pieceStart >
            static_cast<XML_Index>(LongestDocumentPiece))
            return ReadOutcome::Refused;
    } while (at < bytes.size());
    return ReadOutcome::Read;
}
