/*
 * Skips the nodes that are not elements, so that a position counts elements alone; ChildElement
 * starts at the first child element and steps over position siblings, and ChildElementText reads
 * the one it lands on.
 */
#include "documents/xmlnodes.h"

const wxXmlNode* ElementFrom(const wxXmlNode* node)
{
    while (node != nullptr && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

const wxXmlNode* NextElement(const wxXmlNode& node)
{
    return ElementFrom(node.GetNext());
}

const wxXmlNode* ChildElement(const wxXmlNode& node, int position)
{
    const wxXmlNode* child = ElementFrom(node.GetChildren());
    // Position 0 gives the first child element, and a negative position acts as 0.
    for (; child != nullptr && position > 0; --position)
        child = NextElement(*child);
    return child;
}

wxString ChildElementText(const wxXmlNode& node, int position)
{
    const wxXmlNode* child = ChildElement(node, position);
    return child == nullptr ? wxString() : child->GetNodeContent();
}
