#include "documents/workbook/libreofficeengine.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/CellVertJustify2.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "documents/workbook/officeend.h"
#include "documents/workbook/officepipe.h"
#include "documents/workbook/pipeconnection.h"
#include "documents/workbook/unotext.h"
#include "documents/workbook/unoworkbook.h"
#include "documents/workbook/workbookfailure.h"
#include "documents/workbook/workbookkind.h"

using namespace com::sun::star;
using ::rtl::OString;
using ::rtl::OUString;

namespace
{

using Clock = std::chrono::steady_clock;

// The runtime of the office that this program is linked against (its rpath points there).
constexpr char kUreBootstrap[] = "vnd.sun.star.pathname:/usr/lib/libreoffice/program/fundamentalrc";
// A locale whose decimal separator is the comma, as the workbook's numbers are written.
constexpr char kLocale[] = "de-DE";
// The code with which an office ends its first start in a new profile, asking to be started
// again.
constexpr int kRestartRequest = 81;
constexpr int kMaxRestarts = 3;

// The link's threads start with the mask of the thread that makes them: with SIGPIPE blocked,
// their write to an office that has died fails, where it would otherwise end this program.
class SigpipeBlocked
{
public:
    SigpipeBlocked()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &former);
    }
    ~SigpipeBlocked() { pthread_sigmask(SIG_SETMASK, &former, nullptr); }

    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    sigset_t former;
};

// The component context of this process, made once; the first UNO call needs it.
uno::Reference<uno::XComponentContext> LocalContext()
{
    static std::mutex mutex;
    static uno::Reference<uno::XComponentContext> context;
    std::lock_guard<std::mutex> lock(mutex);
    if (!context.is())
    {
        const SigpipeBlocked blocked;
        rtl::Bootstrap::set("URE_BOOTSTRAP", kUreBootstrap);
        context = cppu::defaultBootstrap_InitialComponentContext();
    }
    return context;
}

void DisposeBridge(const uno::Reference<lang::XComponent>& bridge)
{
    if (!bridge.is())
        return;
    try
    {
        bridge->dispose();
    }
    catch (const uno::Exception&)
    {
    }
}

std::vector<std::string> StartArguments(bool headless, const wxString& pipeName,
                                        const wxString& profileUrl)
{
    std::vector<std::string> arguments;
    if (headless)
        arguments = {"--headless", "--invisible"};
    for (const char* fixed : {"--nologo", "--nodefault", "--norestore", "--nolockcheck"})
        arguments.emplace_back(fixed);
    arguments.push_back("--accept=pipe,name=" + pipeName.utf8_string() +
                        ";urp;StarOffice.ComponentContext");
    arguments.push_back("-env:UserInstallation=" + profileUrl.utf8_string());
    return arguments;
}

} // namespace

bool ProgramHasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

struct LibreOfficeEngine::Uno
{
    uno::Reference<lang::XComponent> bridge;
    uno::Reference<uno::XComponentContext> context;
    uno::Reference<frame::XDesktop2> desktop;
    // The workbook that the program opened; the office may hold the operator's documents too.
    uno::Reference<lang::XComponent> document;
    // Where it was opened from.
    OUString url;
    // The sheet that was active when the workbook opened: every cell of one export lands in it
    // even when the operator turns to another sheet meanwhile.
    uno::Reference<sheet::XSpreadsheet> sheet;
    // Its controllers are locked: nothing of it is drawn until it is shown.
    bool drawingHeld = false;
    // Its window has been shown, so that the operator may have typed into it.
    bool shown = false;

    uno::Reference<table::XCellRange> Cells(const wxString& name) const
    {
        if (!sheet.is())
            throw WorkbookFailure("no workbook is open");
        return sheet->getCellRangeByName(ToUno(name));
    }
};

LibreOfficeEngine::LibreOfficeEngine(const LibreOfficeOptions& options)
    : options(options), watchdog(
                            [this]
                            {
                                CutLink();
                                process.KillGroup();
                            })
{
}

LibreOfficeEngine::~LibreOfficeEngine()
{
    Quit();
}

bool LibreOfficeEngine::Start()
{
    if (IsRunning())
        return true;
    Terminate();
    OfficeProfile::RemoveLeftovers();
    const wxString pipeName =
        options.pipeName.empty() ? OfficePipe::RandomName() : options.pipeName;
    if (pipeName.empty() || !profile.Create(wxFileName(options.program).GetPath(), kLocale))
        return false;
    if (Launch(pipeName) && Connect(pipeName))
        return true;
    Terminate();
    return false;
}

bool LibreOfficeEngine::Launch(const wxString& pipeName)
{
    // The environment as the office's own start script has it, and the office's temporary files
    // and pipes in its private folder, so that they go with it; all of it for the office alone,
    // the programs that it starts get this program's environment.
    const std::string folder(profile.Folder().fn_str());
    const std::string failure =
        OfficePipe::PlaceLibrary(std::string(options.pipeFolderLibrary.fn_str()), folder);
    if (!failure.empty())
    {
        wxLogError("%s", wxString::Format(_("The office cannot start: %s."),
                                          wxString(failure.c_str(), *wxConvFileName)));
        return false;
    }
    std::vector<std::string> environment = OfficePipe::FolderEnvironment(folder);
    environment.push_back(OfficePipe::OfficeOnly("SAL_ENABLE_FILE_LOCKING", "1"));
    environment.push_back(
        OfficePipe::OfficeOnly("TMPDIR", std::string(profile.TempFolder().fn_str())));
    return process.Start(options.program.utf8_string(),
                         StartArguments(options.headless, pipeName, profile.Url()), environment);
}

bool LibreOfficeEngine::Connect(const wxString& pipeName)
{
    const Clock::time_point deadline = Clock::now() + options.startLimit;
    const std::string path = OfficePipe::PathOf(std::string(profile.Folder().fn_str()), pipeName);
    auto pipe = std::make_shared<OfficePipe>();
    int restarts = 0;
    for (OfficePipe::Attempt attempt;
         (attempt = pipe->Connect(path)) != OfficePipe::Attempt::Connected;)
    {
        if (attempt == OfficePipe::Attempt::Refused)
            return false;
        if (!process.IsRunning())
        {
            if (process.ExitCode() != kRestartRequest || ++restarts > kMaxRestarts ||
                !Launch(pipeName))
                return false;
        }
        else if (Clock::now() >= deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    {
        std::lock_guard<std::mutex> lock(linkMutex);
        link = pipe;
    }
    // The handshake waits on the peer: the watchdog cuts the pipe when it does not answer.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    watchdog.Arm(std::max(left, std::chrono::milliseconds(1000)));
    auto started = std::make_unique<Uno>();
    try
    {
        const uno::Reference<uno::XComponentContext> local = LocalContext();
        const SigpipeBlocked blocked;
        const uno::Reference<bridge::XBridge> bridge =
            bridge::BridgeFactory::create(local)->createBridge(OUString(), "urp",
                                                               new PipeConnection(pipe), nullptr);
        started->bridge.set(bridge, uno::UNO_QUERY_THROW);
        started->context.set(bridge->getInstance("StarOffice.ComponentContext"),
                             uno::UNO_QUERY_THROW);
        started->desktop = frame::Desktop::create(started->context);
        watchdog.Disarm();
        uno = std::move(started);
        return true;
    }
    catch (const uno::Exception&)
    {
        watchdog.Disarm();
        // Cut first: the bridge's end waits for its reader, which a silent peer would hold.
        CutLink();
        DisposeBridge(started->bridge);
        return false;
    }
}

void LibreOfficeEngine::CutLink()
{
    std::lock_guard<std::mutex> lock(linkMutex);
    if (link)
        link->Cut();
}

bool LibreOfficeEngine::IsRunning()
{
    if (uno && process.IsRunning())
        return true;
    // Quit or died by itself since the last call: what is left of it goes.
    if (uno)
        Terminate();
    return false;
}

void LibreOfficeEngine::Guarded(const char* what, const std::function<void()>& body)
{
    if (!IsRunning())
        throw EngineEnded(std::string(what) + ": the office does not run");
    watchdog.Arm(options.callLimit);
    try
    {
        body();
        watchdog.Disarm();
    }
    catch (const lang::DisposedException& failure)
    {
        Fail(what, FromUno(failure.Message), true);
    }
    catch (const uno::Exception& failure)
    {
        Fail(what, FromUno(failure.Message), false);
    }
    catch (const WorkbookFailure&)
    {
        watchdog.Disarm();
        throw;
    }
}

void LibreOfficeEngine::Fail(const char* what, const wxString& message, bool disposed)
{
    watchdog.Disarm();
    // A dead link or a dead or hung office: nothing more can be done with it. The workbook is
    // disposed as well when the operator closed its window, while the office still serves the
    // other documents.
    const std::string failure = std::string(what) + ": " + message.utf8_string();
    if (watchdog.Expired() || !process.IsRunning() || (disposed && !OfficeAnswers()))
    {
        Terminate();
        throw EngineEnded(failure);
    }
    throw WorkbookFailure(failure);
}

bool LibreOfficeEngine::OfficeAnswers()
{
    watchdog.Arm(options.callLimit);
    try
    {
        uno->desktop->getFrames();
        watchdog.Disarm();
        return true;
    }
    catch (const uno::Exception&)
    {
        watchdog.Disarm();
        return false;
    }
}

void LibreOfficeEngine::RenewWhenGrown()
{
    if (!IsRunning())
        return;
    // Its first workbook makes the office grow the most, also for a while after it was shown (its
    // window's bars are made then): it is measured once that one has gone, at the third open.
    if (++opened <= 3)
    {
        settledSize = process.ResidentSize();
        return;
    }
    if (process.ResidentSize() <= settledSize + options.growthBound)
        return;
    // The operator's documents stay with the office that holds them: it is asked as at Exit,
    // and one that refuses, for a document that he opened meanwhile, is kept.
    bool empty = false;
    watchdog.Arm(options.callLimit);
    try
    {
        empty = !uno->desktop->getComponents()->createEnumeration()->hasMoreElements();
    }
    catch (const uno::Exception&)
    {
    }
    watchdog.Disarm();
    if (!empty || !End(Refusal::Keeps, nullptr))
        return;
    // The workbook about to open is the fresh office's first.
    if (Start())
        opened = 1;
}

void LibreOfficeEngine::Terminate()
{
    opened = 0;
    settledSize = 0;
    // First, so that the bridge's end does not wait for a peer that does not answer.
    CutLink();
    process.KillGroup();
    process.End(std::chrono::milliseconds(0));
    if (uno)
        DisposeBridge(uno->bridge);
    uno.reset();
    {
        std::lock_guard<std::mutex> lock(linkMutex);
        link.reset();
    }
    profile.Remove();
}

WorkbookAccess LibreOfficeEngine::OpenWorkbook(const wxString& path, bool create)
{
    const WorkbookKind* kind = WorkbookKindOf(path);
    if (kind == nullptr)
        throw WorkbookFailure("no workbook kind for " + path.utf8_string());
    if (IsRunning() && uno->document.is())
    {
        if (TakeUpShownWorkbook(path))
            return WorkbookAccess::Opened;
        CloseWorkbooks();
    }
    RenewWhenGrown();
    OfficeProfile::RemoveStaleLock(path);
    OfficeProfile::RemoveStaleTempFiles(path);
    WorkbookAccess access = WorkbookAccess::ReadOnly;
    // Before the office makes the lock file, which a kill from now on would leave behind.
    profile.RecordWorkbook(path);
    Guarded(
        "open",
        [&]
        {
            const OUString url = FileUrl(path);
            if (create)
            {
                const uno::Reference<frame::XStorable> created(
                    Load(uno->desktop, "private:factory/scalc", nullptr), uno::UNO_QUERY_THROW);
                try
                {
                    created->storeAsURL(url, FilterOf(MadeKindOf(path)));
                }
                catch (...)
                {
                    CloseQuietly(created);
                    throw;
                }
                uno::Reference<util::XCloseable>(created, uno::UNO_QUERY_THROW)->close(true);
            }
            const uno::Reference<lang::XComponent> document = Load(uno->desktop, url, kind);
            const bool lockedElsewhere = wxFileName::FileExists(OfficeLockFilePath(path));
            if (!document.is())
            {
                // Refused on the question whether to open it read-only.
                if (lockedElsewhere)
                {
                    access = WorkbookAccess::HeldElsewhere;
                    return;
                }
                throw WorkbookFailure("the workbook does not load");
            }
            const uno::Reference<frame::XStorable> storable(document, uno::UNO_QUERY_THROW);
            // An untitled copy would be saved nowhere.
            if (!storable->hasLocation())
            {
                CloseQuietly(document);
                throw WorkbookFailure("the workbook opened as an untitled copy");
            }
            if (storable->isReadonly())
            {
                CloseQuietly(document);
                access = lockedElsewhere ? WorkbookAccess::HeldElsewhere : WorkbookAccess::ReadOnly;
                return;
            }
            uno->document = document;
            uno->url = url;
            const uno::Reference<frame::XModel> model(document, uno::UNO_QUERY_THROW);
            const uno::Reference<frame::XController> controller = model->getCurrentController();
            // Already open in a window of the operator's, the office hands that one out.
            uno->shown = uno::Reference<awt::XWindow2>(controller->getFrame()->getContainerWindow(),
                                                       uno::UNO_QUERY_THROW)
                             ->isVisible();
            // Not drawn while the program writes it: the office draws once, when it is
            // shown.
            HoldDrawing();
            uno->sheet = uno::Reference<sheet::XSpreadsheetView>(controller, uno::UNO_QUERY_THROW)
                             ->getActiveSheet();
            access = WorkbookAccess::Opened;
        });
    return access;
}

void LibreOfficeEngine::SetCellText(const wxString& cell, const wxString& text)
{
    Guarded("write",
            [&] {
                uno::Reference<text::XText>(uno->Cells(cell), uno::UNO_QUERY_THROW)
                    ->setString(ToUno(text));
            });
}

void LibreOfficeEngine::SetCellTyped(const wxString& cell, const wxString& text)
{
    Guarded("write",
            [&]
            {
                uno::Reference<beans::XPropertySet>(uno->Cells(cell), uno::UNO_QUERY_THROW)
                    ->setPropertyValue("FormulaLocal", uno::Any(ToUno(text)));
            });
}

void LibreOfficeEngine::SetCellFontColour(const wxString& cell, std::uint32_t rgb)
{
    Guarded("colour",
            [&]
            {
                uno::Reference<beans::XPropertySet>(uno->Cells(cell), uno::UNO_QUERY_THROW)
                    ->setPropertyValue("CharColor", uno::Any(static_cast<sal_Int32>(rgb)));
            });
}

void LibreOfficeEngine::MergeWrappedAtTop(const wxString& range)
{
    Guarded("merge",
            [&]
            {
                const uno::Reference<table::XCellRange> cells = uno->Cells(range);
                uno::Reference<util::XMergeable>(cells, uno::UNO_QUERY_THROW)->merge(true);
                const uno::Reference<beans::XPropertySet> properties(cells, uno::UNO_QUERY_THROW);
                properties->setPropertyValue(
                    "VertJustify", uno::Any(static_cast<sal_Int32>(table::CellVertJustify2::TOP)));
                properties->setPropertyValue("IsTextWrapped", uno::Any(true));
            });
}

void LibreOfficeEngine::FitColumns()
{
    Guarded("fit",
            [&]
            {
                if (!uno->sheet.is())
                    throw WorkbookFailure("no workbook is open");
                const uno::Reference<sheet::XSheetCellCursor> cursor = uno->sheet->createCursor();
                const uno::Reference<sheet::XUsedAreaCursor> used(cursor, uno::UNO_QUERY_THROW);
                used->gotoStartOfUsedArea(false);
                used->gotoEndOfUsedArea(true);
                const uno::Reference<table::XColumnRowRange> columns(cursor, uno::UNO_QUERY_THROW);
                uno::Reference<beans::XPropertySet>(columns->getColumns(), uno::UNO_QUERY_THROW)
                    ->setPropertyValue("OptimalWidth", uno::Any(true));
            });
}

void LibreOfficeEngine::Save()
{
    Guarded("save",
            [&]
            {
                if (!uno->document.is())
                    throw WorkbookFailure("no workbook is open");
                // The office tells a change only once it draws again.
                const bool held = uno->drawingHeld;
                ReleaseDrawing();
                uno::Reference<frame::XStorable>(uno->document, uno::UNO_QUERY_THROW)->store();
                if (held)
                    HoldDrawing();
            });
}

void LibreOfficeEngine::StoreCopy(const wxString& path)
{
    Guarded("store a copy",
            [&]
            {
                if (!uno->document.is())
                    throw WorkbookFailure("no workbook is open");
                const WorkbookKind& kind = MadeKindOf(path);
                uno::Reference<frame::XStorable>(uno->document, uno::UNO_QUERY_THROW)
                    ->storeToURL(
                        FileUrl(path),
                        Properties({Property("FilterName",
                                             uno::Any(OUString::createFromAscii(kind.filter))),
                                    Property("Overwrite", uno::Any(true))}));
            });
}

CellContent LibreOfficeEngine::GetCell(const wxString& cell)
{
    CellContent content;
    Guarded("read",
            [&]
            {
                const uno::Reference<table::XCellRange> range = uno->Cells(cell);
                const uno::Reference<table::XCell> read(range, uno::UNO_QUERY_THROW);
                const auto text = [&] {
                    return FromUno(
                        uno::Reference<text::XText>(read, uno::UNO_QUERY_THROW)->getString());
                };
                switch (read->getType())
                {
                case table::CellContentType_VALUE:
                    content.kind = CellContent::Kind::Number;
                    content.number = read->getValue();
                    break;
                case table::CellContentType_TEXT:
                    content.kind = CellContent::Kind::Text;
                    content.text = text();
                    break;
                case table::CellContentType_FORMULA:
                {
                    sal_Int32 result = 0;
                    uno::Reference<beans::XPropertySet>(read, uno::UNO_QUERY_THROW)
                        ->getPropertyValue("FormulaResultType2") >>= result;
                    if (read->getError() != 0 || result == sheet::FormulaResult::ERROR)
                        content.kind = CellContent::Kind::Error;
                    else if (result == sheet::FormulaResult::STRING)
                    {
                        content.kind = CellContent::Kind::Text;
                        content.text = text();
                    }
                    else
                    {
                        content.kind = CellContent::Kind::Number;
                        content.number = read->getValue();
                    }
                    break;
                }
                default:
                    break;
                }
            });
    return content;
}

void LibreOfficeEngine::HoldDrawing()
{
    uno::Reference<frame::XModel>(uno->document, uno::UNO_QUERY_THROW)->lockControllers();
    uno->drawingHeld = true;
}

void LibreOfficeEngine::ReleaseDrawing()
{
    if (!uno->drawingHeld)
        return;
    uno->drawingHeld = false;
    uno::Reference<frame::XModel>(uno->document, uno::UNO_QUERY_THROW)->unlockControllers();
}

void LibreOfficeEngine::ShowWorkbook()
{
    if (!IsRunning() || !uno->document.is())
        return;
    try
    {
        Guarded("show",
                [&]
                {
                    ReleaseDrawing();
                    uno::Reference<frame::XModel>(uno->document, uno::UNO_QUERY_THROW)
                        ->getCurrentController()
                        ->getFrame()
                        ->getContainerWindow()
                        ->setVisible(true);
                    uno->shown = true;
                });
    }
    catch (const WorkbookFailure&)
    {
        // A workbook that cannot be shown is closed with the next block.
    }
}

bool LibreOfficeEngine::WorkbookStillOpen(bool& othersOpen)
{
    bool open = false;
    othersOpen = false;
    const uno::Reference<container::XEnumeration> components =
        uno->desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements())
    {
        const uno::Reference<uno::XInterface> component(components->nextElement(), uno::UNO_QUERY);
        if (component == uno->document)
            open = true;
        else if (component.is())
            othersOpen = true;
    }
    return open;
}

void LibreOfficeEngine::SaveAsTheOperatorLeftIt()
{
    // The office's own Save command ends an edit that the operator left in a cell, as Enter
    // would, and saves its text with the rest. The office may ask him about that text first, in
    // its window; a save that fails leaves the workbook modified, which the caller checks.
    const uno::Reference<frame::XModel> model(uno->document, uno::UNO_QUERY_THROW);
    watchdog.Arm(options.answerLimit);
    frame::DispatchHelper::create(uno->context)
        ->executeDispatch(uno::Reference<frame::XDispatchProvider>(
                              model->getCurrentController()->getFrame(), uno::UNO_QUERY_THROW),
                          ".uno:Save", OUString(), 0, uno::Sequence<beans::PropertyValue>());
    watchdog.Arm(options.callLimit);
}

bool LibreOfficeEngine::TakeUpShownWorkbook(const wxString& path)
{
    if (!uno->shown)
        return false;
    bool taken = false;
    try
    {
        Guarded("open",
                [&]
                {
                    bool othersOpen = false;
                    if (FileUrl(path) != uno->url || !WorkbookStillOpen(othersOpen))
                        return;
                    // The workbook in Calc's window is the one to work in: what the operator
                    // typed is saved and counts, and closing and loading it again would only
                    // cost time. A save that fails is told by the block's own save.
                    SaveAsTheOperatorLeftIt();
                    const uno::Reference<frame::XController> controller =
                        uno::Reference<frame::XModel>(uno->document, uno::UNO_QUERY_THROW)
                            ->getCurrentController();
                    // Hidden while the block works in it, so that nothing more is typed that
                    // its close would have to save by the office's Save again.
                    controller->getFrame()->getContainerWindow()->setVisible(false);
                    uno->shown = false;
                    HoldDrawing();
                    uno->sheet =
                        uno::Reference<sheet::XSpreadsheetView>(controller, uno::UNO_QUERY_THROW)
                            ->getActiveSheet();
                    taken = true;
                });
    }
    catch (const WorkbookFailure&)
    {
        // Closed and opened again as any other.
    }
    return taken && IsRunning();
}

void LibreOfficeEngine::CloseWorkbooks()
{
    if (!IsRunning() || !uno->document.is())
        return;
    bool closed = false;
    bool othersOpen = false;
    try
    {
        Guarded(
            "close",
            [&]
            {
                // Closed in its window by the operator: nothing is left to save.
                if (!WorkbookStillOpen(othersOpen))
                {
                    closed = true;
                    return;
                }
                ReleaseDrawing();
                if (uno->shown)
                    SaveAsTheOperatorLeftIt();
                // Also what the office's own Save did not write: a save that fails is told
                // here.
                if (uno::Reference<util::XModifiable>(uno->document, uno::UNO_QUERY_THROW)
                        ->isModified())
                    uno::Reference<frame::XStorable>(uno->document, uno::UNO_QUERY_THROW)->store();
                uno::Reference<util::XCloseable>(uno->document, uno::UNO_QUERY_THROW)->close(true);
                closed = true;
            });
    }
    catch (const WorkbookFailure&)
    {
    }
    if (!IsRunning())
        return;
    if (!closed)
    {
        // No hidden window may stay behind; but the operator's documents must not go with it.
        if (!othersOpen)
        {
            Terminate();
            return;
        }
        ShowWorkbook();
    }
    uno->document.clear();
    uno->url.clear();
    uno->sheet.clear();
    uno->drawingHeld = false;
    uno->shown = false;
    profile.RecordWorkbook(wxString());
}

bool LibreOfficeEngine::End(Refusal refusal, const std::function<bool()>& whileAsked)
{
    CloseWorkbooks();
    if (IsRunning())
    {
        const OfficeEndLimits limits{options.callLimit, options.answerLimit,
                                     options.unkeptAnswerLimit, !options.headless};
        if (!OfficeEnd(process, watchdog, profile).Run(uno->desktop, refusal, limits, whileAsked))
            return false;
    }
    Terminate();
    return true;
}

void LibreOfficeEngine::Quit()
{
    End(Refusal::IsOverruled, nullptr);
}

bool LibreOfficeEngine::QuitUnlessKept(const std::function<bool()>& whileAsked)
{
    return End(Refusal::Keeps, whileAsked);
}
