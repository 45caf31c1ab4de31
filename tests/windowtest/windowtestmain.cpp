#include "tests/windowtest/windowtest.h"

#include "device/answerallowance.h"
#include "resources/resource.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <clocale>
#include <cstdlib>

namespace
{

class TestApp : public wxApp
{
public:
    // wxApp::OnInit is not called: it would reject GoogleTest's arguments.
    bool OnInit() override
    {
        wxXmlResource::Get()->InitAllHandlers();
        InitXmlResource();
        return true;
    }
};

// Registered before any test and consulted after every wxTEST_DIALOG hook: it only sees the
// dialogs that no test expected.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_string()
                      << "\" was cancelled";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assert in " << function.utf8_string() << ": " << condition.utf8_string() << " "
        << message.utf8_string();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // The accessibility bus and desktop settings of a session have no place in a test run.
    setenv("NO_AT_BRIDGE", "1", 0);
    setenv("GDK_BACKEND", "x11", 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);

    // The simulated point shares the machine with the rest of a parallel run and may be held off
    // the processor for longer than the link waits; no window test is about that wait. Below the
    // port's 500 ms wait for a first byte, so a silent point is given up as soon as before.
    delvo_nexil::SetAnswerAllowanceMs(400);

    // An X server busy with the other tests of a parallel run may refuse a connection for a
    // moment, so the toolkit gets a few tries before the run counts as having no display.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt)
    {
        if (attempt > 0)
            wxMilliSleep(500);
        // A failed try must not leave its complaint to a message box, which nothing would answer.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxApp::SetInstance(new TestApp);
        started = wxEntryStart(argc, argv);
    }
    if (!started)
    {
        fprintf(stderr, "window tests need a display (run them under xvfb-run)\n");
        return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The toolkit set the locale of the environment; the program formats numbers under "C".
    std::setlocale(LC_NUMERIC, "C");

    int result = 1;
    if (wxTheApp->CallOnInit())
    {
        UnexpectedDialogHook hook;
        hook.Register();
        result = RUN_ALL_TESTS();
        hook.Unregister();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}
