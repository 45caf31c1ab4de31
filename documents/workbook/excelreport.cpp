/*
 * Exports a tab's series to a workbook through the sheet wrapper and reads values the user entered
 * back from it. InitTables copies the column positions in kColumns into columnLetters and the
 * translated columnTitles, and CellName and RangeName turn a key and a row into A1-style names.
 * Export records the list and the last index, then opens or creates the workbook, writing the
 * header only for a new one. It lays each series out as a block of rows from ExportedBlocks,
 * writes the per-series columns and the dynamic parameters, and saves. ReadEvaluatedParams and
 * ReadDisplayLines read cells back.
 */
#include "documents/workbook/excelreport.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include <wx/filename.h>
#include <wx/intl.h>

#include "documents/workbook/workbookfailure.h"

namespace
{

// Keys 1 to 6 double as the kinds of FormatValue, so in WriteMeasures one number picks both the
// column and the value written there.
enum ColumnKey : std::int32_t
{
    SeriesNames = 0,
    MeasureValues = 1,
    CountingRates = 2,
    Pulses = 3,
    TrueValues = 4,
    Quantities = 5,
    ReleaseTimes = 6,
    EvaluatedValues = 7,
    ParamNames = 8,
    ParamValues = 9,
    LineCountTitle = 10,
    LineCount = 11,
    LineLabels = 12,
    LineValues = 13,
    NoteRightEdge = 14,
};

// Two columns are shared by row. LineCountTitle and LineLabels both use M, and LineCount and
// LineValues both use N: titles go in row 5, display lines from row 6. A null title means no
// heading for that key.
const struct
{
    std::int32_t key;
    const char* letter;
    const char* title;
} kColumns[] = {
    {SeriesNames, "B", nullptr},
    {MeasureValues, "C", wxTRANSLATE("Average")},
    {CountingRates, "D", wxTRANSLATE("Average counting rate")},
    {Pulses, "E", wxTRANSLATE("Pulses")},
    {TrueValues, "F", wxTRANSLATE("True value")},
    {Quantities, "G", wxTRANSLATE("Quantity measures")},
    {ReleaseTimes, "H", wxTRANSLATE("Release time")},
    {EvaluatedValues, "J", wxTRANSLATE("Evaluate value")},
    {ParamNames, "K", wxTRANSLATE("Name dynamic parameters")},
    {ParamValues, "L", wxTRANSLATE("Value dynamic parameters")},
    {LineCountTitle, "M", wxTRANSLATE("Count show line")},
    {LineCount, "N", nullptr},
    {LineLabels, "M", wxTRANSLATE("User lines for show in display")},
    {LineValues, "N", wxTRANSLATE("Show values")},
    {NoteRightEdge, "P", nullptr},
};

constexpr std::int64_t kTitleRow = 5;
// The first block row, the first per-series row and the first parameter row.
constexpr std::int64_t kFirstRow = 6;
// Display lines start under the M6 and N6 headings written by WriteHeader.
constexpr std::int64_t kFirstLineRow = 7;
// The display lines read at most, whatever N5 says: a huge count typed by mistake would
// otherwise keep the program reading cells for hours.
constexpr long kMaxDisplayLines = 1000;
// A palette index counted from 1, passed to SetCellFontColorIndex.
constexpr std::int32_t kRed = 3;

// Numbers are written as typed under a decimal comma.
wxString WithDecimalComma(wxString text)
{
    text.Replace(".", ",");
    return text;
}

// Joins times copies with separator between them: ("ab", 3, " ") gives "ab ab ab"; a count of 0 or
// below gives the empty text.
wxString Repeated(const wxString& text, int times, const wxString& separator)
{
    wxString joined;
    for (int i = 0; i < times; ++i)
        joined << (i > 0 ? separator : wxString()) << text;
    return joined;
}

} // namespace

ExcelReport::ExcelReport(WorkbookPrompts& prompts, std::unique_ptr<SpreadsheetEngine> engine)
    : sheet(wxString(), prompts, std::move(engine)), prompts(prompts)
{
    InitTables();
}

void ExcelReport::InitTables()
{
    // Resets the export state before any Export sets it.
    lastSeriesIndex = 0;
    createdNew = false;
    for (const auto& column : kColumns)
    {
        columnLetters[column.key] = column.letter;
        // Keys without a title get no entry; WriteHeader asks only for keys that have one.
        if (column.title != nullptr)
            columnTitles[column.key] = wxGetTranslation(column.title);
    }
}

void ExcelReport::CloseExcel()
{
    sheet.CloseAndQuit();
}

bool ExcelReport::QuitExcel(const std::function<bool()>& whileAsked)
{
    return sheet.Quit(whileAsked);
}

void ExcelReport::ShowExcel()
{
    sheet.Show();
}

wxString ExcelReport::ColumnLetter(std::int32_t key) const
{
    const auto found = columnLetters.find(key);
    // An unknown key gives no letter, and CellName then yields only the row number.
    return found != columnLetters.end() ? found->second : wxString();
}

wxString ExcelReport::CellName(std::int32_t key, std::int64_t row) const
{
    // CellName(TrueValues, 6) gives "F6".
    return ColumnLetter(key) + wxString::Format("%lld", static_cast<long long>(row));
}

wxString ExcelReport::RangeName(std::int32_t key1, std::int64_t row1, std::int32_t key2,
                                std::int64_t row2) const
{
    // RangeName(LineLabels, 1, NoteRightEdge, 4) gives "M1:P4".
    return CellName(key1, row1) + ":" + CellName(key2, row2);
}

std::vector<wxString> ExcelReport::ColumnCells(std::int32_t key, size_t count,
                                               std::int64_t firstRow) const
{
    std::vector<wxString> cells;
    cells.reserve(count);
    for (size_t i = 0; i < count; ++i)
        cells.push_back(CellName(key, firstRow + static_cast<std::int64_t>(i)));
    return cells;
}

wxString ExcelReport::FormatValue(const Series& series, int kind, int index)
{
    wxString text;
    // Kinds outside 1 to 6 give an empty text. Kinds 4 to 6 ignore index, as they are per series.
    switch (kind)
    {
    case 1:
        text = series.MeasureRawValueText(index);
        break;
    case 2:
        text = series.MeasureCountingRateText(index);
        break;
    case 3:
        text = series.MeasurePulsesText(index);
        break;
    case 4:
        text = series.TrueValueText();
        break;
    case 5:
        text = wxString::Format("%d", series.GetQuantity());
        break;
    case 6:
        text = wxString::Format("%d", series.GetTime());
        break;
    default:
        break;
    }
    return WithDecimalComma(text);
}

std::vector<wxString> ExcelReport::ValuesOfKind(int kind, const Series& series)
{
    std::vector<wxString> values;
    for (int i = 0; i < series.GetMeasureCount(); ++i)
        values.push_back(FormatValue(series, kind, i));
    return values;
}

std::vector<std::pair<const Series*, std::int64_t>> ExcelReport::ExportedBlocks() const
{
    std::vector<std::pair<const Series*, std::int64_t>> blocks;
    std::int64_t row = kFirstRow;
    // lastSeriesIndex is inclusive, and the walk stops at the first missing series; with no list
    // there are no blocks.
    for (std::int64_t i = 0; seriesList != nullptr && i <= lastSeriesIndex; ++i)
    {
        const Series* series = seriesList->GetSeries(static_cast<int>(i));
        if (series == nullptr)
            break;
        blocks.emplace_back(series, row);
        // Each block is followed by one free row.
        row += static_cast<std::int64_t>(series->GetQuantity()) + 1;
    }
    return blocks;
}

void ExcelReport::WriteMeasures(const Series& series, std::int64_t firstRow)
{
    // Columns C, D and E, one row per measure from the block's first row; the count is the measure
    // count, not the quantity.
    for (const int kind : {1, 2, 3})
        sheet.SetCellValues(ColumnCells(kind, series.GetMeasureCount(), firstRow),
                            ValuesOfKind(kind, series));
}

void ExcelReport::WriteDynamicParams(const PointInfo& info)
{
    // Every value first: a refused one leaves before anything of K and L is written.
    std::vector<wxString> names;
    std::vector<wxString> values;
    for (const PointParam& param : info.params)
    {
        names.push_back(param.GetName());
        values.push_back(WithDecimalComma(param.ValueToString(3)));
    }
    // Parameters fill K and L from row 6, one per row, independent of the series blocks.
    sheet.SetCellTexts(ColumnCells(ParamNames, names.size(), kFirstRow), names);
    sheet.SetCellValues(ColumnCells(ParamValues, values.size(), kFirstRow), values);
}

void ExcelReport::WriteNotes()
{
    // The notes sit in M1:P4 and G1:K4, above the title row.
    sheet.MergeRange(RangeName(LineLabels, 1, NoteRightEdge, 4));
    sheet.MergeRange(RangeName(Quantities, 1, ParamNames, 4));
    sheet.SetCellFontColorIndex(CellName(LineLabels, 1), kRed);
    sheet.SetCellFontColorIndex(CellName(Quantities, 1), kRed);
    sheet.SetCellText(CellName(LineLabels, 1),
                      Repeated(_("In column 'J' across the according parameters"), 3, " "));
    sheet.SetCellText(CellName(Quantities, 1), Repeated(_("bla "), 80, wxString()));
}

void ExcelReport::WriteHeader()
{
    // Each series' name goes in column B on its block's first row.
    for (const auto& [series, row] : ExportedBlocks())
        sheet.SetCellText(CellName(SeriesNames, row), series->GetName());
    for (std::int32_t key = MeasureValues; key <= LineCountTitle; ++key)
        sheet.SetCellText(CellName(key, kTitleRow), columnTitles[key]);
    sheet.SetCellText(CellName(LineLabels, kFirstRow), columnTitles[LineLabels]);
    sheet.SetCellText(CellName(LineValues, kFirstRow), columnTitles[LineValues]);
    WriteNotes();
    sheet.AutoFitColumns();
}

bool ExcelReport::Open()
{
    // An existing workbook keeps its own header; only a file that is created gets one.
    createdNew = !wxFileName::FileExists(workbookPath);
    if (!sheet.Open(workbookPath, createdNew))
    {
        prompts.ShowError(_("Error open or create file"));
        return false;
    }
    if (createdNew)
        WriteHeader();
    return true;
}

bool ExcelReport::Export(const SeriesList& list, const PointInfo& info, std::uint32_t lastIndex)
{
    seriesList = &list;
    lastSeriesIndex = lastIndex;
    try
    {
        if (!Open())
            return false;
        std::vector<wxString> trueValues;
        std::vector<wxString> quantities;
        std::vector<wxString> releaseTimes;
        for (const auto& [series, row] : ExportedBlocks())
        {
            // A series without results has none of these.
            const bool scaled = series->IsScaled();
            // A series that is not scaled writes "0", so each of these columns still has one row
            // per exported series.
            trueValues.push_back(scaled ? FormatValue(*series, 4, 0) : "0");
            quantities.push_back(scaled ? FormatValue(*series, 5, 0) : "0");
            releaseTimes.push_back(scaled ? FormatValue(*series, 6, 0) : "0");
            WriteMeasures(*series, row);
        }
        // These three columns hold one row per series from row 6, not one per block.
        sheet.SetCellValues(ColumnCells(TrueValues, trueValues.size(), kFirstRow), trueValues);
        sheet.SetCellValues(ColumnCells(Quantities, quantities.size(), kFirstRow), quantities);
        sheet.SetCellValues(ColumnCells(ReleaseTimes, releaseTimes.size(), kFirstRow),
                            releaseTimes);
        WriteDynamicParams(info);
        sheet.AutoFitColumns();
        sheet.Save();
        sheet.AskSaveAsFileName();
        return true;
    }
    catch (const EngineEnded&)
    {
        throw;
    }
    catch (const WorkbookFailure&)
    {
        prompts.ShowError(_("Error open or create file"));
        return false;
    }
}

DynParamsSettings ExcelReport::ReadEvaluatedParams(const PointInfo& info)
{
    // Column J from row 6, one cell per parameter, in the order of info.params.
    const std::vector<wxString> read =
        sheet.GetCellValues(ColumnCells(EvaluatedValues, info.params.size(), kFirstRow));
    // Only the values are filled; the flags, the algorithm and the parameter numbers keep their
    // defaults.
    DynParamsSettings settings;
    for (size_t p = 0; p < info.params.size(); ++p)
        settings.values.push_back(!read[p].empty() ? read[p] : info.params[p].ValueToFullString());
    return settings;
}

wxString ExcelReport::ReadDisplayLines()
{
    // The integer the text starts with, after blanks and a sign: "3.5" gives 3, a word 0.
    const long count = std::min(
        kMaxDisplayLines,
        std::wcstol(sheet.GetCellValue(CellName(LineCount, kTitleRow)).wc_str(), nullptr, 10));
    wxString lines;
    for (long t = 0; t < count; ++t)
    {
        const std::int64_t row = kFirstLineRow + t;
        // Each line is the label, a space, the value and a line feed.
        lines << sheet.GetCellValue(CellName(LineLabels, row)) << ' '
              << sheet.GetCellValue(CellName(LineValues, row)) << '\n';
    }
    return lines;
}
