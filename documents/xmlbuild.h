#pragma once

#include <string>

#include <tinyxml.h>

// The pieces from which the writers build a document in memory; the document owns every node.

// Appends the declaration (version 1.0, UTF-8, no standalone) and the root element.
TiXmlElement& AppendDeclarationAndRoot(TiXmlDocument& document, const std::string& rootName);

TiXmlElement& AppendElement(TiXmlNode& parent, const std::string& name);

// An element that holds one text, also when the text is empty; a text that begins with blanks
// is written as a CDATA section where one can hold it, so that the blanks read back; the section
// stands inline, between the element's tags.
void AppendTextElement(TiXmlNode& parent, const std::string& name, const std::string& text);

// An integer attribute in decimal, with a minus sign when negative.
void SetIntegerAttribute(TiXmlElement& element, const std::string& name, int value);
