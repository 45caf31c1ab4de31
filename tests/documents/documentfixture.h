#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>
#include <wx/xml/xml.h>

#include "documents/tabswriter.h"
#include "series/serieslist.h"

namespace documents_test
{

// Two series as a run leaves them: the first with Cyrillic name, unit and workbook path, two
// measures scaled to "k" and two parameter values, one of them Cyrillic; the second without
// measures or settings, its name full of XML special characters.
SeriesList FixtureList();

// One series of one measure whose name, workbook path, unit text and only parameter value text
// are those given.
SeriesList ListOfTexts(const wxString& name, const wxString& path, const wxString& unit,
                       const wxString& value);

// The fixture's list under a Cyrillic label, then an empty tab "2".
std::vector<TabToWrite> FixtureTabs(const SeriesList& list);

// The bytes that TinyXML saves for the document.
std::string Printed(const TiXmlDocument& document);

// The document as the program loads it; fails the test when it does not load.
std::unique_ptr<wxXmlDocument> Loaded(const std::string& text);

// All the stored fields of a series in one line, the measures by their stored texts.
std::string Described(const Series& series);
std::string Described(const std::vector<std::unique_ptr<Series>>& series);

} // namespace documents_test
