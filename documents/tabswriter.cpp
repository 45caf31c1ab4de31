/*
 * Writes the tabs document. Under the root "tabs" goes one tab element per TabToWrite, each
 * holding a scripts element whose children are the tab's series in the Tabs layout, the form
 * ReadTabs reads back.
 */
#include "documents/tabswriter.h"

#include "documents/serieselement.h"
#include "documents/textform.h"
#include "documents/xmlbuild.h"

void WriteTabsDocument(TiXmlDocument& document, const std::vector<TabToWrite>& tabs)
{
    TiXmlElement& root = AppendDeclarationAndRoot(document, "tabs");
    for (const TabToWrite& tab : tabs)
    {
        TiXmlElement& tabElement = AppendElement(root, "tab");
        tabElement.SetAttribute("name", ToUtf8Buffer(tab.name));
        // The scripts element is the tab's only child, so it is the first child element where
        // ReadTabs looks for the series.
        TiXmlElement& scripts = AppendElement(tabElement, "scripts");
        for (const auto& series : tab.list.series)
            AppendStoredSeries(scripts, *series, SeriesLayout::Tabs);
    }
}
