#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>
#include <wx/string.h>

#include "documents/workbook/officepipe.h"
#include "documents/workbook/officeprocess.h"
#include "documents/workbook/officeprofile.h"
#include "documents/workbook/spreadsheetengine.h"
#include "documents/workbook/watchdog.h"

// True when the program can show windows: it has an X11 or a Wayland display.
bool ProgramHasDisplay();

struct LibreOfficeOptions
{
    // The office program itself, not its starting script, so that it dies with this program.
    wxString program = "/usr/lib/libreoffice/program/soffice.bin";
    // The library that the office loads to make its pipes in its private folder.
    wxString pipeFolderLibrary = OfficePipe::BuiltLibrary();
    // With its window (so that the operator can write formulas) when the program has a display.
    bool headless = !ProgramHasDisplay();
    // Longest time from the start until the office answers.
    std::chrono::milliseconds startLimit{30000};
    // Longest time one operation may take before the office counts as hung and is ended.
    std::chrono::milliseconds callLimit{30000};
    // Longest time the office may wait for the operator's answer to a question it asks in its
    // window: about a formula left in the workbook's cell that it would correct, or about his
    // unsaved documents when it is asked to end.
    std::chrono::milliseconds answerLimit{std::chrono::minutes(5)};
    // The same where no one can keep the office (the program ends at a signal): a session that
    // ends gives the program only a few seconds more.
    std::chrono::milliseconds unkeptAnswerLimit{std::chrono::seconds(10)};
    // How much the office may grow, in bytes, beyond its size when its third workbook opened,
    // before a block starts a fresh office in its place, at a moment when no document of the
    // operator's is open in it: with its window the office keeps some memory of every workbook
    // that it showed.
    std::size_t growthBound = std::size_t(40) << 20;
    // The name of the office's pipe; empty for a fresh one that no one can guess at every start.
    // Tests name it to play another user who took the name first.
    wxString pipeName;
};

enum class Refusal;

// LibreOffice Calc as the spreadsheet engine, driven through UNO over a pipe of its own, with a
// private profile in which the locale is pinned to one with a decimal comma (de-DE): typed
// numbers such as "12,3" are read the same whatever the machine's locale. With a display the
// office has its window, in which the operator may open documents of his own besides the
// workbook. A watchdog ends an
// office that does not answer within the call limit, and a start whose connection does not
// stand within the start limit, whoever holds the pipe's other end; the call then fails and the
// engine counts as not running, so that the next start makes a fresh one. An ended office
// leaves nothing behind: its profile, its sockets and the lock file beside its workbook go with
// it, and every start first removes what this user's programs that no longer run left. Use it
// from one thread only.
class LibreOfficeEngine : public SpreadsheetEngine
{
public:
    explicit LibreOfficeEngine(const LibreOfficeOptions& options = LibreOfficeOptions());
    ~LibreOfficeEngine() override;

    LibreOfficeEngine(const LibreOfficeEngine&) = delete;
    LibreOfficeEngine& operator=(const LibreOfficeEngine&) = delete;

    bool Start() override;
    bool IsRunning() override;
    WorkbookAccess OpenWorkbook(const wxString& path, bool create) override;
    void SetCellText(const wxString& cell, const wxString& text) override;
    void SetCellTyped(const wxString& cell, const wxString& text) override;
    void SetCellFontColour(const wxString& cell, std::uint32_t rgb) override;
    void MergeWrappedAtTop(const wxString& range) override;
    void FitColumns() override;
    void Save() override;
    void StoreCopy(const wxString& path) override;
    CellContent GetCell(const wxString& cell) override;
    void ShowWorkbook() override;
    void CloseWorkbooks() override;
    void Quit() override;
    bool QuitUnlessKept(const std::function<bool()>& whileAsked) override;

    // From the next call on. A test that stops the office shortens it for the calls to the
    // stopped office only, so that no normal call meets the short limit.
    void SetCallLimit(std::chrono::milliseconds limit) { options.callLimit = limit; }
    // The office's process, which is also its process group; 0 when none runs.
    pid_t OfficeProcessId() const { return process.Id(); }
    // The office's resident memory in bytes; 0 when none runs.
    std::size_t OfficeResidentSize() const { return process.ResidentSize(); }
    // The office's profile folder; empty when none runs.
    wxString ProfileFolder() const { return profile.Folder(); }
    // The sockets on which the office listens; none when it does not run.
    std::vector<std::string> OfficeSockets() const { return process.ListeningSockets(); }

private:
    struct Uno;

    bool Launch(const wxString& pipeName);
    // Waits for the office to answer on the pipe, starting it again when it asks for that.
    bool Connect(const wxString& pipeName);
    // Ends every read and write on the pipe; safe on any thread.
    void CutLink();
    // Runs body under the watchdog; a failure raises WorkbookFailure naming what, after the
    // office has been ended when it died or hung.
    void Guarded(const char* what, const std::function<void()>& body);
    // Raises WorkbookFailure for a failed call, after ending the office when it is gone.
    [[noreturn]] void Fail(const char* what, const wxString& message, bool disposed);
    // Whether the office still answers on the link, under the watchdog.
    bool OfficeAnswers();
    // Locks and unlocks the controllers of the open workbook. While they are locked the office
    // neither draws it nor marks it modified (it does once they are unlocked).
    void HoldDrawing();
    void ReleaseDrawing();
    // Whether the workbook is still open in the office, and whether other documents are.
    bool WorkbookStillOpen(bool& othersOpen);
    // Saves the shown workbook by the office's own Save command, under the answer's limit.
    void SaveAsTheOperatorLeftIt();
    // Keeps the workbook at path for the next block when it stands in Calc's window, saved as
    // the operator left it; false when it is to be opened anew.
    bool TakeUpShownWorkbook(const wxString& path);
    // CloseWorkbooks, then the office's end (OfficeEnd); false when it refused and runs on.
    bool End(Refusal refusal, const std::function<bool()>& whileAsked);
    // Starts a fresh office in place of one that grew beyond its bound, when nothing is open in
    // it.
    void RenewWhenGrown();
    // Ends the office at once and forgets everything of it.
    void Terminate();

    LibreOfficeOptions options;
    OfficeProfile profile;
    OfficeProcess process;
    std::mutex linkMutex;
    std::shared_ptr<OfficePipe> link;
    // After the process and the link: it cuts and kills them, so it must go first.
    Watchdog watchdog;
    std::unique_ptr<Uno> uno;
    // The workbooks that the office opened, and its resident size when the third one opened,
    // the one that it grows from.
    int opened = 0;
    std::size_t settledSize = 0;
};
