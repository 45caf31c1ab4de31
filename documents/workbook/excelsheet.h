#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "documents/workbook/spreadsheetengine.h"
#include "documents/workbook/workbookprompts.h"

// The system's one contact with a spreadsheet engine: it opens or creates a workbook, writes and
// reads cells of its active sheet by their names (C6, G1:K4), saves it, stores a copy and closes
// it. The engine is started by the first Open and not again while it runs; once it has died, was
// ended or was closed by the operator, the next Open starts a fresh one. (The process-wide
// started flag lives in the engine that this sheet owns; the program has exactly one sheet.)
//
// Failures: Open reports its own as false, after showing "Error open or create file" when the
// engine cannot be started, or a message naming the workbook when its name names no kind of
// workbook (WorkbookKindOf) or none that is made new, when another program holds it or when it
// is read-only. A copy that cannot be written is told with "Cann't save file %s!". An engine
// that dies or hangs (a hung engine is ended by the engine's watchdog) raises EngineEnded out of
// any operation, Open included, without a message; every other operation raises WorkbookFailure
// when the engine fails on it or when no workbook is open. CloseAndQuit and Show never raise. Messages go through prompts, which must outlive the sheet.
class ExcelSheet
{
public:
    ExcelSheet(const wxString& path, WorkbookPrompts& prompts,
               std::unique_ptr<SpreadsheetEngine> engine);
    // Closes the workbooks and ends the engine.
    ~ExcelSheet();

    ExcelSheet(const ExcelSheet&) = delete;
    ExcelSheet& operator=(const ExcelSheet&) = delete;

    // True when the engine runs, after starting it when it did not.
    bool StartExcel();
    // Opens the workbook at path, with create a new one saved there first. False for an empty
    // path (silently), for a name of no kind of workbook, for an engine that cannot be started
    // and for a workbook that does not open or opens only for reading.
    bool Open(wxString path, bool create);
    // Closes the workbook, saving the operator's unsaved changes first; the engine's other
    // documents stay open, and the engine stays started for the next Open. Does nothing before
    // the first start.
    void CloseAndQuit();
    // Closes the workbook as CloseAndQuit does and ends the engine, unless the operator keeps it
    // at its question about his own unsaved documents: then false, and the engine runs on.
    // whileAsked is called while the engine waits for his answer; once it returns false, he can
    // no longer keep it.
    bool Quit(const std::function<bool()>& whileAsked);
    // Hands the open workbook to the operator: until then it is neither shown nor drawn.
    void Show();
    void Save();
    // Asks for a file name, proposing the workbook's name followed by "_1"; when one is given, a
    // copy of the workbook is stored there, in the kind that the name's extension names when
    // new workbooks are made in it, else with ".xls" added; Cancel stores nothing. A copy that
    // cannot be written is told, and the sheet goes on as after Cancel.
    void AskSaveAsFileName();
    // text as a person would type it into the cell: "12,3" becomes the number 12.3, "=L6*2" a
    // formula, anything else a text.
    void SetCellValue(const wxString& cell, const wxString& text);
    // text as it is, also when it looks like a number or a formula.
    void SetCellText(const wxString& cell, const wxString& text);
    // Excel's palette index, from 1 to 56; any other index changes nothing.
    void SetCellFontColorIndex(const wxString& cell, std::int32_t index);
    void AutoFitColumns();
    // Merges the range; its text wraps and starts at the top.
    void MergeRange(const wxString& range);
    // The cell's current value: a text as it is, a number as "%.14g" with a decimal point, an
    // empty cell and an error value as the empty text.
    wxString GetCellValue(const wxString& cell);
    // Pairs the vectors by position, as far as both reach.
    void SetCellValues(const std::vector<wxString>& cells, const std::vector<wxString>& texts);
    void SetCellTexts(const std::vector<wxString>& cells, const std::vector<wxString>& texts);
    void SetCellsFontColorIndex(const std::vector<wxString>& cells, std::int32_t index);
    std::vector<wxString> GetCellValues(const std::vector<wxString>& cells);

private:
    // A copy at target, replacing only a regular file there (a link's end); false when it
    // cannot be written.
    bool StoreCopyAt(const wxString& target);

    std::unique_ptr<SpreadsheetEngine> application;
    wxString workbookPath;
    WorkbookPrompts& prompts;
};
