#pragma once

#include <cstdint>
#include <functional>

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

// What the open of a workbook found.
enum class WorkbookAccess
{
    Opened,
    // Another program holds it (its lock file lies beside it): it is not left open.
    HeldElsewhere,
    // The file is write-protected: it is not left open.
    ReadOnly,
};

// A spreadsheet application behind the operations of the calculation workbook. Cells and ranges
// are named as spreadsheets name them (C6, G1:K4) and lie in the active sheet of the open
// workbook. The application may have other documents open, which the operator opened in its
// window: the operations leave them alone. Every operation but Start, IsRunning, ShowWorkbook,
// CloseWorkbooks, Quit and QuitUnlessKept raises WorkbookFailure when it fails or when no
// workbook is open, and EngineEnded when the engine died or hung on it (it is then ended) or
// no longer runs. None of them is
// synchronised.
class SpreadsheetEngine
{
public:
    virtual ~SpreadsheetEngine() = default;

    // Starts the application and connects to it; false when it cannot be started in time.
    virtual bool Start() = 0;
    // True from a successful start until the application quits, dies or is ended.
    virtual bool IsRunning() = 0;
    // Opens the workbook at path in the kind that its extension names (WorkbookKindOf), without
    // running its macros or updating its links; with create, a new empty workbook of that kind
    // (one that is made) is first saved there. The workbook is neither shown nor drawn until
    // ShowWorkbook, so that its cells are written at full speed.
    virtual WorkbookAccess OpenWorkbook(const wxString& path, bool create) = 0;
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
    // Writes the workbook to path in the kind that its extension names, one that new workbooks
    // are made in; the open workbook stays where it is.
    virtual void StoreCopy(const wxString& path) = 0;
    virtual CellContent GetCell(const wxString& cell) = 0;
    // Hands the open workbook to the operator: it is drawn again and its window shown, when the
    // application has a display. Does nothing when no workbook is open; never raises.
    virtual void ShowWorkbook() = 0;
    // Saves the open workbook when it has unsaved changes (the operator's formulas, also the
    // text of a cell that is still being edited in its window, about which the application may
    // ask him there first) and closes it; every other
    // document stays as it is, unsaved and open. The application keeps running. A workbook that
    // cannot be saved or closed ends the application when nothing else is open in it, and is
    // otherwise left open to the operator. Does nothing when it does not run.
    virtual void CloseWorkbooks() = 0;
    // CloseWorkbooks, then ends the application, waiting until it has gone. An application with
    // a display asks the operator first about the unsaved changes of the other documents, as
    // when its last window is closed; one that does not end within a short bound (no one can
    // keep it: the program ends), or that refuses, is ended, and those changes are lost.
    virtual void Quit() = 0;
    // Quit, except that the operator may keep the application: when he answers its question
    // about his unsaved changes with Cancel, it keeps running with his documents, and the result
    // is false. While it waits for his answer, whileAsked is called on the calling thread every
    // few milliseconds; it must not use the engine. Once it returns false (the program got a
    // signal and ends), no one can keep the application any more: it is ended as by Quit.
    virtual bool QuitUnlessKept(const std::function<bool()>& whileAsked) = 0;
};
