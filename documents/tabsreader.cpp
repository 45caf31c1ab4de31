/*
 * Reads each tab element of a tabs document into a LoadedTab. Each one holds its name attribute
 * and the series under its first child element, read in the Tabs layout.
 */
#include "documents/tabsreader.h"

#include "documents/seriesreader.h"
#include "documents/xmlnodes.h"

std::vector<LoadedTab> ReadTabs(const wxXmlNode* first)
{
    std::vector<LoadedTab> tabs;
    for (const wxXmlNode* tab = ElementFrom(first); tab != nullptr; tab = NextElement(*tab))
    {
        // The first child element is taken as the scripts element, whatever its name; when it is
        // absent the tab gets no series.
        const wxXmlNode* scripts = ChildElement(*tab, 0);
        tabs.push_back({tab->GetAttribute("name"),
                        ReadSeriesElements(scripts == nullptr ? nullptr : scripts->GetChildren(),
                                           SeriesLayout::Tabs)});
    }
    return tabs;
}
