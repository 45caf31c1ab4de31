/*
 * Builds the spreadsheet export tree under a translated root. For each series it appends a series
 * element and then a measures element beneath it, all using names translated once up front.
 */
#include "documents/excelwriter.h"

#include "documents/serieselement.h"
#include "documents/xmlbuild.h"

void WriteExcelDocument(TiXmlDocument& document, const SeriesList& list,
                        const TranslateName& translate)
{
    TiXmlElement& root = AppendDeclarationAndRoot(document, TranslatedName("excel", translate));
    const SeriesNames names = TranslatedSeriesNames(translate);
    for (const auto& series : list.series)
        AppendMeasuresElement(AppendSeriesElement(root, *series, names), *series, names);
}
