/*
 * Both readers pass the first node to ReadSeriesElements, differing only in the layout that
 * decides whether measures are read.
 */
#include "documents/archivereader.h"

#include "documents/seriesreader.h"

std::vector<std::unique_ptr<Series>> ReadArchiveSeries(const wxXmlNode* first)
{
    return ReadSeriesElements(first, SeriesLayout::Archive);
}

std::vector<std::unique_ptr<Series>> ReadScriptsSeries(const wxXmlNode* first)
{
    return ReadSeriesElements(first, SeriesLayout::Scripts);
}
