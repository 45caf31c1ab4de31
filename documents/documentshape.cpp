#include "documents/documentshape.h"

#include <algorithm>
#include <memory>
#include <string>

#include <expat.h>

namespace
{

// What the toolkit's tree takes on this system (64 bits, strings of 4-byte characters, the C
// library's allocator), measured: a node, an attribute, and the block of a string longer than
// the 3 characters that it holds in itself.
constexpr std::uint64_t NodeBytes = 160;
constexpr std::uint64_t AttributeBytes = 128;

std::uint64_t StringBytes(std::uint64_t capacity)
{
    if (capacity <= 3)
        return 0;
    // The characters and their terminator behind the allocator's 8 bytes, in steps of 16.
    return std::max<std::uint64_t>(32, ((capacity + 1) * 4 + 8 + 15) / 16 * 16);
}

// Characters as the toolkit holds them: the parser hands over UTF-8.
std::uint64_t Characters(const XML_Char* text, std::size_t length)
{
    return static_cast<std::uint64_t>(
        std::count_if(text, text + length, [](XML_Char byte) { return (byte & 0xC0) != 0x80; }));
}

std::uint64_t Characters(const XML_Char* text)
{
    return Characters(text, std::char_traits<XML_Char>::length(text));
}

struct Shape
{
    XML_Parser parser = nullptr;
    int depth = 0;
    DocumentMeasure measure;
    std::uint64_t treeBudget = 0;
    std::uint64_t textCopyBudget = 0;
    // Where the latest event ended: what lies between it and the bytes handed over is a piece
    // that the parser still gathers.
    XML_Index pieceStart = 0;
    // The text that the toolkit gathers into one node: from its first part that is not blank to
    // the next markup, or a CDATA section from its start to its end.
    bool inText = false;
    bool inCdata = false;
    XML_Index textStart = 0;
    // Characters of the text so far, and the room that the toolkit's string of them has: it
    // doubles when a part does not fit.
    std::uint64_t textLength = 0;
    std::uint64_t textCapacity = 0;
};

Shape& ShapeOf(void* data)
{
    return *static_cast<Shape*>(data);
}

void Refuse(Shape& shape)
{
    XML_StopParser(shape.parser, XML_FALSE);
}

bool WithinBounds(const Shape& shape)
{
    return shape.measure.nodes <= MostDocumentNodes &&
           shape.measure.treeBytes <= shape.treeBudget &&
           shape.measure.textCopies <= shape.textCopyBudget;
}

void AddNode(Shape& shape, std::uint64_t nameLength, std::uint64_t contentLength)
{
    ++shape.measure.nodes;
    shape.measure.treeBytes += NodeBytes + StringBytes(nameLength) + StringBytes(contentLength);
}

XML_Index EventEnd(const Shape& shape)
{
    return XML_GetCurrentByteIndex(shape.parser) + XML_GetCurrentByteCount(shape.parser);
}

// A piece of markup was read whole; false when it was refused.
bool Piece(Shape& shape)
{
    shape.inText = false;
    shape.pieceStart = EventEnd(shape);
    if (XML_GetCurrentByteCount(shape.parser) > static_cast<int>(LongestDocumentPiece))
    {
        Refuse(shape);
        return false;
    }
    return true;
}

void Check(Shape& shape)
{
    if (!WithinBounds(shape))
        Refuse(shape);
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Shape& shape = ShapeOf(data);
    if (!Piece(shape))
        return;
    AddNode(shape, Characters(name), 0);
    int count = 0;
    for (; attributes[2 * count] != nullptr; ++count)
    {
        const std::uint64_t valueLength = Characters(attributes[2 * count + 1]);
        if (valueLength > LongestDocumentText)
        {
            Refuse(shape);
            return;
        }
        ++shape.measure.nodes;
        shape.measure.treeBytes += AttributeBytes + StringBytes(Characters(attributes[2 * count])) +
                                   StringBytes(valueLength);
    }
    if (++shape.depth > DeepestDocumentNesting || count > MostAttributes)
        Refuse(shape);
    else
        Check(shape);
}

void XMLCALL EndElement(void* data, const XML_Char*)
{
    Shape& shape = ShapeOf(data);
    --shape.depth;
    Piece(shape);
}

bool IsBlank(const XML_Char* text, int length)
{
    return std::all_of(text, text + length,
                       [](XML_Char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The toolkit names its text nodes "text" and its sections "cdata".
void StartText(Shape& shape, std::uint64_t nameLength)
{
    shape.inText = true;
    shape.textStart = XML_GetCurrentByteIndex(shape.parser);
    shape.textLength = 0;
    shape.textCapacity = 0;
    AddNode(shape, nameLength, 0);
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length)
{
    Shape& shape = ShapeOf(data);
    shape.pieceStart = EventEnd(shape);
    // Blank parts before a text make no node of the toolkit's.
    if (!shape.inText && !shape.inCdata && IsBlank(text, length))
        return;
    if (!shape.inText)
        StartText(shape, 4);
    shape.textLength += Characters(text, static_cast<std::size_t>(length));
    const std::uint64_t capacity = shape.textCapacity == 0 ? shape.textLength
                                   : shape.textLength > shape.textCapacity
                                       ? std::max(shape.textLength, 2 * shape.textCapacity)
                                       : shape.textCapacity;
    shape.measure.treeBytes += StringBytes(capacity) - StringBytes(shape.textCapacity);
    shape.textCapacity = capacity;
    shape.measure.textCopies += shape.textLength;
    if (shape.textLength > LongestDocumentText ||
        shape.pieceStart - shape.textStart > static_cast<XML_Index>(LongestDocumentPiece))
        Refuse(shape);
    else
        Check(shape);
}

void XMLCALL StartCdata(void* data)
{
    Shape& shape = ShapeOf(data);
    shape.pieceStart = EventEnd(shape);
    shape.inCdata = true;
    StartText(shape, 5);
    Check(shape);
}

// What follows the section makes a node of its own.
void XMLCALL EndCdata(void* data)
{
    Shape& shape = ShapeOf(data);
    shape.pieceStart = EventEnd(shape);
    shape.inCdata = false;
    shape.inText = false;
}

// The toolkit names a comment's node "comment" and an instruction's by its target.
void XMLCALL Comment(void* data, const XML_Char* text)
{
    Shape& shape = ShapeOf(data);
    if (!Piece(shape))
        return;
    AddNode(shape, 7, Characters(text));
    Check(shape);
}

void XMLCALL Instruction(void* data, const XML_Char* target, const XML_Char* text)
{
    Shape& shape = ShapeOf(data);
    if (!Piece(shape))
        return;
    AddNode(shape, Characters(target), Characters(text));
    Check(shape);
}

// Everything else: the XML declaration, the document type's parts, blanks outside the root.
void XMLCALL Other(void* data, const XML_Char*, int)
{
    Piece(ShapeOf(data));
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
        Piece(shape);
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

struct DocumentShapeCheck::State
{
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser{XML_ParserCreate(nullptr),
                                                                        XML_ParserFree};
    Shape shape;
    std::size_t fed = 0;
    bool refused = false;
    bool finished = false;
};

DocumentShapeCheck::DocumentShapeCheck(std::size_t fileSize) : state(std::make_unique<State>())
{
    Shape& shape = state->shape;
    shape.textCopyBudget = TextCopyAllowance + TextCopiesPerByte * fileSize;
    shape.treeBudget = TreeAllowance + TreeBytesPerByte * fileSize;
    XML_Parser p = state->parser.get();
    state->refused = p == nullptr;
    if (state->refused)
        return;
    shape.parser = p;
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
}

DocumentShapeCheck::~DocumentShapeCheck() = default;

bool DocumentShapeCheck::Feed(const char* bytes, std::size_t length, bool last)
{
    constexpr std::size_t ChunkSize = 64 * 1024;
    do
    {
        if (state->refused)
            return false;
        const std::size_t part = std::min(ChunkSize, length);
        const bool final = last && part == length;
        state->refused =
            XML_Parse(state->parser.get(), bytes, static_cast<int>(part), final) != XML_STATUS_OK;
        state->finished = final && !state->refused;
        state->fed += part;
        bytes += part;
        length -= part;
        // A piece still gathered beyond the bound is refused before the parser gathers more.
        if (static_cast<XML_Index>(state->fed) - state->shape.pieceStart >
            static_cast<XML_Index>(LongestDocumentPiece))
            state->refused = true;
    } while (length > 0);
    return !state->refused;
}

ReadOutcome DocumentShapeCheck::Outcome() const
{
    // The budgets of the bytes fed, for a check that was not told the size of the file.
    const Shape& shape = state->shape;
    const bool withinBudgets =
        shape.measure.treeBytes <= TreeAllowance + TreeBytesPerByte * state->fed &&
        shape.measure.textCopies <= TextCopyAllowance + TextCopiesPerByte * state->fed;
    return state->finished && !state->refused && withinBudgets ? ReadOutcome::Read
                                                               : ReadOutcome::Refused;
}

const DocumentMeasure& DocumentShapeCheck::Measure() const
{
    return state->shape.measure;
}

ReadOutcome CheckDocumentShape(const std::string& bytes, const KeepGoing& keepGoing,
                               DocumentMeasure* measure)
{
    DocumentShapeCheck check(bytes.size());
    constexpr std::size_t ChunkSize = 64 * 1024;
    std::size_t at = 0;
    ReadOutcome outcome = ReadOutcome::Read;
    do
    {
        if (keepGoing && !keepGoing())
        {
            outcome = ReadOutcome::Stopped;
            break;
        }
        const std::size_t length = std::min(ChunkSize, bytes.size() - at);
        at += length;
        if (!check.Feed(bytes.data() + at - length, length, at == bytes.size()))
            break;
    } while (at < bytes.size());
    if (measure != nullptr)
        *measure = check.Measure();
    return outcome == ReadOutcome::Stopped ? outcome : check.Outcome();
}
