/*
 * Writes a series list as an archive or scripts XML document: a declaration and the named root,
 * then one stored series element per series.
 */
#include "documents/archivewriter.h"

#include "documents/serieselement.h"
#include "documents/xmlbuild.h"

namespace
{

void WriteSeriesDocument(TiXmlDocument& document, const SeriesList& list,
                         const std::string& rootName, SeriesLayout layout)
{
    TiXmlElement& root = AppendDeclarationAndRoot(document, rootName);
    // Elements follow list order, and the layout decides whether each one carries its measures.
    for (const auto& series : list.series)
        AppendStoredSeries(root, *series, layout);
}

} // namespace

void WriteArchiveDocument(TiXmlDocument& document, const SeriesList& list)
{
    WriteSeriesDocument(document, list, "archive", SeriesLayout::Archive);
}

void WriteScriptsDocument(TiXmlDocument& document, const SeriesList& list)
{
    WriteSeriesDocument(document, list, "scripts", SeriesLayout::Scripts);
}
