#pragma once

#include <wx/xml/xml.h>

// Walking the elements of a loaded document by position. Comments, processing instructions and
// texts between elements hold no position.

// The node itself when it is an element, else the first element among its following siblings;
// null when there is none.
const wxXmlNode* ElementFrom(const wxXmlNode* node);

// The first element among the following siblings of node; null when there is none.
const wxXmlNode* NextElement(const wxXmlNode& node);

// The child element at position (from 0); null when node has fewer child elements.
const wxXmlNode* ChildElement(const wxXmlNode& node, int position);

// The text of the first text child of the child element at position; empty when there is none.
wxString ChildElementText(const wxXmlNode& node, int position);
