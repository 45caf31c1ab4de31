#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "device/pointinfo.h"
#include "documents/workbook/excelsheet.h"
#include "series/dynparamssettings.h"
#include "series/serieslist.h"

// The calculation workbook of a series: the layout of its active sheet. An export writes the
// tab's series from the first up to a given one (names, measures, true values, quantities,
// release times) and the point's parameters into fixed cells, with a header of titles and notes
// when the workbook is new; the operator's formulas in column J then give the parameters' new
// values, and N5 the number of display lines below M7:N7.
//
// Numbers are written as a person would type them under a decimal comma ("12,3"), so that they
// land as numbers and the formulas compute with them; names, titles and notes are written as
// texts, so a series named "=A1*2" or "1,5" keeps its name.
//
// Failures: Export returns false after it has shown "Error open or create file" through the
// prompts: the workbook did not open, or the engine failed on the way (nothing more is
// written). An engine that died or hung raises EngineEnded out of every operation, Export
// included, without a message: the next export starts a fresh engine, so that the caller may
// run the block once more. ReadEvaluatedParams and ReadDisplayLines raise WorkbookFailure when
// the engine fails; their caller then tells it and goes no further, so nothing reaches the
// point. A parameter whose value
// has no text form raises delvo_nexil::Exception (code 2) out of Export, after the measures and
// the per-series values were written, and the sheet is then neither fitted nor saved; out of
// ReadEvaluatedParams only when its cell in J is empty.
class ExcelReport
{
public:
    ExcelReport(WorkbookPrompts& prompts, std::unique_ptr<SpreadsheetEngine> engine);

    void SetFileName(const wxString& path) { workbookPath = path; }
    // Closes the workbook; the engine stays started.
    void CloseExcel();
    // Closes the workbook and ends the engine, unless the operator keeps it at its question
    // about his own unsaved documents (false); whileAsked is called while it waits for him, and
    // once it returns false he can no longer keep it.
    bool QuitExcel(const std::function<bool()>& whileAsked);
    // Hands the workbook that the last block left open (a new one, or one that a failure left)
    // to the operator, in the engine's window; the block writes it unseen.
    void ShowExcel();
    // True when the workbook was opened, filled and saved; series 0 up to lastIndex are
    // exported, as far as the list reaches.
    bool Export(const SeriesList& list, const PointInfo& info, std::uint32_t lastIndex);
    // One value text per parameter of info, in its order: the evaluated value of its cell in J
    // as read, or the parameter's own value at full precision when the cell is empty or holds an
    // error value. All flags are false and the algorithm is -1.
    DynParamsSettings ReadEvaluatedParams(const PointInfo& info);
    // "label value\n" per display line; N5 names the count (the integer its text starts with),
    // of which at most 1,000 are read.
    wxString ReadDisplayLines();
    // Whether the last export created the workbook.
    bool IsCreatedNew() const { return createdNew; }

private:
    void InitTables();
    wxString ColumnLetter(std::int32_t key) const;
    wxString CellName(std::int32_t key, std::int64_t row) const;
    wxString RangeName(std::int32_t key1, std::int64_t row1, std::int32_t key2,
                       std::int64_t row2) const;
    std::vector<wxString> ColumnCells(std::int32_t key, size_t count, std::int64_t firstRow) const;
    static wxString FormatValue(const Series& series, int kind, int index);
    static std::vector<wxString> ValuesOfKind(int kind, const Series& series);
    // The exported series with the first row of each one's block.
    std::vector<std::pair<const Series*, std::int64_t>> ExportedBlocks() const;
    void WriteMeasures(const Series& series, std::int64_t firstRow);
    void WriteDynamicParams(const PointInfo& info);
    void WriteNotes();
    void WriteHeader();
    bool Open();

    std::map<std::int32_t, wxString> columnTitles;
    std::map<std::int32_t, wxString> columnLetters;
    const SeriesList* seriesList = nullptr;
    ExcelSheet sheet;
    wxString workbookPath;
    std::uint32_t lastSeriesIndex = 0;
    bool createdNew = false;
    WorkbookPrompts& prompts;
};
