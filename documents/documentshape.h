#pragma once

#include <cstddef>
#include <cstdint>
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
// Bytes of a text, or of a piece of markup: a tag with its attributes, a comment, a
// declaration.
constexpr std::size_t LongestDocumentPiece = 64 * 1024;
// The toolkit copies a text's node whole for each part that the parser hands over (a line, a
// character or entity reference), so that a text costs the sum of its lengths after each part.
// The texts of a document may cost this much together, and so much more for each byte of the
// file: a text that the program writes, every character of it escaped, costs a fraction of it.
constexpr std::uint64_t TextCopyAllowance = 256 * 1024 * 1024;
constexpr std::uint64_t TextCopiesPerByte = 128;
constexpr int MostAttributes = 64;
// Elements, attributes and texts; the tree takes about 150 bytes for each.
constexpr long MostDocumentNodes = 16L * 1024 * 1024;

// Read when the bytes are well-formed XML within those bounds that declare nothing in a
// document type (neither entities, nor elements, attribute lists or notations) and name no
// declarations in another file; Refused otherwise. keepGoing is asked between chunks.
ReadOutcome CheckDocumentShape(const std::string& bytes, const KeepGoing& keepGoing);
