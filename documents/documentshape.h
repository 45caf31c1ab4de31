#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "documents/readoutcome.h"

// The streaming pass that Open makes over a document's bytes before the toolkit builds its tree
// of them, with the toolkit's own parser. The tree is freed recursively, so a file nested deeply
// enough ends the program while it is freed; the toolkit drops an entity in element text while
// it expands it in an attribute; and the cost of the tree grows with the square of a piece's
// length, with a text's number of parts and with an element's number of attributes. The bounds lie
// far beyond what the documents hold (names, paths, units and numbers are short) and keep the
// tree of the largest file Open reads within its time and memory.

// Levels of elements: far below what the toolkit's recursion can free.
constexpr int DeepestDocumentNesting = 256;
// Bytes of a piece of markup (a tag with its attributes, a comment, a declaration) or of a text,
// as they stand in the file.
constexpr std::size_t LongestDocumentPiece = 64 * 1024;
// Characters of an attribute's value or of a text, as the toolkit holds them. Counted after the
// references are read, so that a text passes again once the program has written it, each of its
// characters escaped in at most 6 bytes: a series tag of two such texts (name and workbook path)
// stays within LongestDocumentPiece. A path of the system is shorter.
constexpr std::size_t LongestDocumentText = 4096;
// The toolkit copies a text's node whole for each part that the parser hands over (a line, a
// character or entity reference), so that a text costs the sum of its lengths after each part.
// The texts of a document may cost this many characters together, and so many more for each
// byte of the file: a text of the program's costs a part for each character escaped.
constexpr std::uint64_t TextCopyAllowance = 256 * 1024 * 1024;
constexpr std::uint64_t TextCopiesPerByte = 16;
constexpr int MostAttributes = 64;
// Elements, attributes, texts, comments and instructions, as the toolkit builds them.
constexpr long MostDocumentNodes = 16L * 1024 * 1024;
// What the toolkit's tree may take in memory, in bytes, as the pass reckons it from its nodes and
// their strings: so much, and so much more for each byte of the file, which is more than the
// tree of a document of the program's takes (an archive about 9 times its file, scripts of
// short values up to about 13 times).
constexpr std::uint64_t TreeAllowance = 16 * 1024 * 1024;
constexpr std::uint64_t TreeBytesPerByte = 16;

// What the pass found in the bytes it read.
struct DocumentMeasure
{
    long nodes = 0;
    std::uint64_t treeBytes = 0;
    std::uint64_t textCopies = 0;
};

// The pass over bytes that come in parts, as Save writes them.
class DocumentShapeCheck
{
public:
    // The budgets of the tree and of the copies are those of a file of that size while the bytes
    // are fed, and those of the bytes fed at the end.
    explicit DocumentShapeCheck(std::size_t fileSize);
    ~DocumentShapeCheck();
    DocumentShapeCheck(const DocumentShapeCheck&) = delete;
    DocumentShapeCheck& operator=(const DocumentShapeCheck&) = delete;

    // Parses the bytes, the last of the document when last says so; false once they are refused.
    bool Feed(const char* bytes, std::size_t length, bool last);
    // Read when every byte was fed, the last among them, and nothing was refused.
    ReadOutcome Outcome() const;
    const DocumentMeasure& Measure() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Read when the bytes are well-formed XML within those bounds that declare nothing in a
// document type (neither entities, nor elements, attribute lists or notations) and name no
// declarations in another file; Refused otherwise. keepGoing is asked between chunks; measure,
// when given, receives what the pass counted up to its end.
ReadOutcome CheckDocumentShape(const std::string& bytes, const KeepGoing& keepGoing,
                               DocumentMeasure* measure = nullptr);
