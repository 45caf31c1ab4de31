#pragma once

#include <cstdint>

#include <wx/string.h>

// What a cell holds as the engine reports it; a formula cell reports its result.
struct CellContent
{
    enum class Kind
    {
        Empty,
        Number,
        Text,
        // A formula whose result is an error value (#DIV/0!, #VALUE!, ...).
        Error,
    };

    Kind kind = Kind::Empty;
    double number = 0;
    wxString text;
};

// A spreadsheet application behind the operations of the calculation workbook. Cells and ranges
// are named as spreadsheets name them (C6, G1:K4) and lie in the active sheet of the open
// workbook. Every operation but Start, IsRunning, CloseWorkbooks and Quit raises WorkbookFailure
// when it fails, when the engine dies or hangs on it (the engine is then ended) or when no
// workbook is open. None of them is synchronised.
class SpreadsheetEngine
{
public:
    virtual ~SpreadsheetEngine() = default;

    // Starts the application and connects to it; false when it cannot be started in time.
    virtual bool Start() = 0;
    // True from a successful start until the application quits, dies or is ended.
    virtual bool IsRunning() = 0;
    // Opens the workbook at path; with create, a new empty workbook is first saved there in the
    // "MS Excel 97" format. False when the workbook can only be read, because another program
    // holds it or its file is write-protected; it is then not left open.
    virtual bool OpenWorkbook(const wxString& path, bool create) = 0;
    // The text as it is: never a number or a formula.
    virtual void SetCellText(const wxString& cell, const wxString& text) = 0;
    // The text as a person typing it into the cell would have it read under the engine's
    // locale: a number, a formula or a text.
    virtual void SetCellTyped(const wxString& cell, const wxString& text) = 0;
    // rgb as 0xRRGGBB.
    virtual void SetCellFontColour(const wxString& cell, std::uint32_t rgb) = 0;
    // Merges the range into one cell whose text wraps and starts at the top.
    virtual void MergeWrappedAtTop(const wxString& range) = 0;
    // Fits the width of every used column to its content.
    virtual void FitColumns() = 0;
    virtual void Save() = 0;
    // Writes the workbook to path in the "MS Excel 97" format; the open workbook stays where
    // it is.
    virtual void StoreCopy(const wxString& path) = 0;
    virtual CellContent GetCell(const wxString& cell) = 0;
    // Closes every window and workbook of the application, saving first those with unsaved
    // changes (the operator's formulas); the application keeps running. One that cannot be
    // closed ends the application. Does nothing when it does not run.
    virtual void CloseWorkbooks() = 0;
    // Closes everything and ends the application, waiting until it has gone.
    virtual void Quit() = 0;
};
