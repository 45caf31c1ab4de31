#pragma once

#include <cstddef>
#include <string>

#include "documents/readoutcome.h"

// The streaming pass that Open makes over a document's bytes before the toolkit builds its tree
// of them, with the toolkit's own parser. The tree is freed recursively, so a file nested deeply
// enough ends the program while it is freed; the toolkit drops an entity in element text while
// it expands it in an attribute; and the cost of the tree grows with the square of a piece's
// length, of a text's number of pieces and of an element's number of attributes. The bounds lie
// far beyond what the documents hold (names, paths, units and numbers are short) and keep the
// tree of the largest file Open reads within its time and memory.

// Levels of elements: far below what the toolkit's recursion can free.
constexpr int DeepestDocumentNesting = 256;
// Bytes of a text, or of a piece of markup: a tag with its attributes, a comment, a
// declaration.
constexpr std::size_t LongestDocumentPiece = 64 * 1024;
// The parts that the parser hands over one by one: lines, character and entity references.
constexpr int MostTextParts = 256;
constexpr int MostAttributes = 64;
// Elements, attributes and texts; the tree takes about 150 bytes for each.
constexpr long MostDocumentNodes = 16L * 1024 * 1024;

// Read when the bytes are well-formed XML within those bounds that declare nothing in a
// document type (neither entities, nor elements, attribute lists or notations) and name no
// declarations in another file; Refused otherwise. keepGoing is asked between chunks.
ReadOutcome CheckDocumentShape(const std::string& bytes, const KeepGoing& keepGoing);
