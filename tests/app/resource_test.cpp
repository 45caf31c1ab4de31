/*
 * Loads each XRC object that the program's windows use and checks it against a table of expected
 * controls, classes and attributes. UsedObjects holds the table. LoadedObject loads one entry into
 * a wxDialog or wxPanel under a throwaway frame and looks its controls up by XRC name; a missing
 * control throws, which fails the test. The last test removes the resource from memory and checks
 * that InitXmlResource registers the in-memory file system handler only when none exists, then
 * loads a dialog again.
 */
#include "tests/windowtest/windowtest.h"

#include "app/frame/statusbox.h"
#include "resources/resource.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// One control that a window looks up: its XRC name and the class it must be an instance of.
struct Control
{
    const char* name;
    wxClassInfo* kind;
};

// A top-level XRC object; dialog selects LoadDialog over LoadPanel, and title is checked only for
// dialogs.
struct ResourceObject
{
    const char* name;
    bool dialog;
    const char* title;
    std::vector<Control> controls;
};

std::vector<Control> StatusBitControls()
{
    // Static so the strings outlive the call, as each Control keeps only a c_str pointer into
    // them.
    static std::vector<std::string> names;
    for (int k = 1; k <= 16; ++k)
    {
        names.push_back("ID_BMP_BIT_" + std::to_string(k));
        names.push_back("ID_TEXT_BIT_" + std::to_string(k));
    }
    std::vector<Control> controls;
    // Even indexes hold the bitmap names and odd ones the texts: i = 0 is ID_BMP_BIT_1 and gets
    // StatusBox, i = 1 is ID_TEXT_BIT_1 and gets wxStaticText, giving 32 controls for bits 1 to
    // 16.
    for (size_t i = 0; i < names.size(); ++i)
        controls.push_back(
            {names[i].c_str(), i % 2 == 0 ? wxCLASSINFO(StatusBox) : wxCLASSINFO(wxStaticText)});
    return controls;
}

const std::vector<ResourceObject>& UsedObjects()
{
    // Built once on the first call. The two dynamic-parameter dialogs share a title and some
    // control names, and ID_ABOUT lists no controls because its text is checked by a separate
    // test.
    static const std::vector<ResourceObject> objects = {
        {"ID_DYNAMIC_PARAMS_DEVICE",
         true,
         "Edit dynamic params and algorithm",
         {{"ID_CH_ALGORITHMS", wxCLASSINFO(wxChoice)},
          {"ID_LC_DYNAMIC_PARAMS", wxCLASSINFO(wxListCtrl)},
          {"wxID_OK", wxCLASSINFO(wxButton)},
          {"wxID_CANCEL", wxCLASSINFO(wxButton)}}},
        {"ID_PANEL_STATUS", false, "", StatusBitControls()},
        {"ID_PANEL_SERIES", false, "", {{"ID_LIST_SERIES", wxCLASSINFO(wxListCtrl)}}},
        {"ID_PANEL_MEASURES",
         false,
         "",
         {{"ID_LIST_MEASURES", wxCLASSINFO(wxListCtrl)},
          {"ID_TEXT_AVERAGE", wxCLASSINFO(wxTextCtrl)},
          {"ID_TEXT_MINIMIZE", wxCLASSINFO(wxTextCtrl)},
          {"ID_TEXT_MAXIMIZE", wxCLASSINFO(wxTextCtrl)},
          {"ID_TEXT_AVERAGE2", wxCLASSINFO(wxTextCtrl)},
          {"ID_TEXT_DIGRESSION", wxCLASSINFO(wxTextCtrl)}}},
        {"ID_DLG_END_SERIES",
         true,
         "Series is ending",
         {{"ID_ST_NAME", wxCLASSINFO(wxStaticText)},
          {"ID_TC_NAME", wxCLASSINFO(wxTextCtrl)},
          {"ID_ST_TRUE_VALUE", wxCLASSINFO(wxStaticText)},
          {"ID_TC_TRUE_VALUE", wxCLASSINFO(wxTextCtrl)},
          {"wxID_OK", wxCLASSINFO(wxButton)},
          {"wxID_CANCEL", wxCLASSINFO(wxButton)}}},
        {"ID_DLG_PARAMS",
         true,
         "Options",
         {{"ID_CH_SERIAL_PORT", wxCLASSINFO(wxComboBox)},
          {"ID_TC_ADDRESS", wxCLASSINFO(wxTextCtrl)},
          {"wxID_OK", wxCLASSINFO(wxButton)},
          {"wxID_CANCEL", wxCLASSINFO(wxButton)}}},
        {"ID_DLG_ADD_SERIES",
         true,
         "New series",
         {{"ID_ST_NAME", wxCLASSINFO(wxStaticText)},
          {"ID_ADD_TC_NAME", wxCLASSINFO(wxTextCtrl)},
          {"ID_ADD_QUANTITY", wxCLASSINFO(wxTextCtrl)},
          {"ID_ADD_TC_TIME", wxCLASSINFO(wxTextCtrl)},
          {"ID_ST_TRUE_VALUE", wxCLASSINFO(wxStaticText)},
          {"ID_ADD_TC_TRUE_VALUE", wxCLASSINFO(wxTextCtrl)},
          {"wxID_OK", wxCLASSINFO(wxButton)},
          {"ID_RUN", wxCLASSINFO(wxButton)},
          {"wxID_CANCEL", wxCLASSINFO(wxButton)}}},
        {"ID_ABOUT", true, "About...", {}},
        {"ID_DYNAMIC_PARAMS",
         true,
         "Edit dynamic params and algorithm",
         {{"ID_CB_DONE_SET_PARAMS", wxCLASSINFO(wxCheckBox)},
          {"ID_CB_ROLLBACK_PARAMS", wxCLASSINFO(wxCheckBox)},
          {"ID_CB_DONE_SET_ALGO", wxCLASSINFO(wxCheckBox)},
          {"ID_CB_ROLLBACK_ALGO", wxCLASSINFO(wxCheckBox)},
          {"ID_LC_DYNAMIC_PARAMS", wxCLASSINFO(wxListCtrl)},
          {"ID_CH_ALGORITHMS", wxCLASSINFO(wxChoice)},
          {"wxID_OK", wxCLASSINFO(wxButton)},
          {"wxID_CANCEL", wxCLASSINFO(wxButton)}}},
    };
    return objects;
}

// Loads a resource object the way the windows of the program do: into an object of the
// toolkit's class, with a frame as parent.
class LoadedObject
{
public:
    // The frame is created but never shown; it only serves as the parent of the loaded window.
    explicit LoadedObject(const ResourceObject& object) : frame(new wxFrame(nullptr, wxID_ANY, ""))
    {
        // The window is created empty and then filled by the loader; loaded records whether the
        // named object was found and built.
        if (object.dialog)
        {
            auto* dialog = new wxDialog;
            loaded = wxXmlResource::Get()->LoadDialog(dialog, frame, object.name);
            window = dialog;
        }
        else
        {
            auto* panel = new wxPanel;
            loaded = wxXmlResource::Get()->LoadPanel(panel, frame, object.name);
            window = panel;
        }
    }
    ~LoadedObject()
    {
        // A window that did not load has no parent and is deleted here; a loaded one is a child of
        // the frame and goes with it.
        if (!loaded)
            delete window;
        DestroyAndWait(frame);
    }

    wxWindow* Find(const char* name) const
    {
        // Returns null for an object that failed to load, so callers need not check loaded first;
        // GetXRCID turns the XRC name into the numeric id that the loader assigned.
        return loaded ? window->FindWindow(wxXmlResource::GetXRCID(name)) : nullptr;
    }
    // Throws when the control is missing, which fails the test instead of crashing it.
    wxWindow* Control(const char* name) const
    {
        if (wxWindow* found = Find(name))
            return found;
        throw std::runtime_error(std::string("no control ") + name);
    }

    wxFrame* frame;
    wxWindow* window = nullptr;
    bool loaded = false;
};

TEST(Resource, EveryUsedObjectLoadsWithTheControlsItsWindowsLookUp)
{
    for (const ResourceObject& object : UsedObjects())
    {
        SCOPED_TRACE(object.name);
        LoadedObject loaded(object);
        // Stops the whole test at the first object that fails to load, since its controls cannot
        // be looked up; SCOPED_TRACE names the object in the report.
        ASSERT_TRUE(loaded.loaded);
        if (object.dialog)
            EXPECT_EQ(static_cast<wxDialog*>(loaded.window)->GetTitle(), object.title);
        else
            EXPECT_EQ(loaded.window->GetBackgroundColour(), wxColour("#E6FFE6"));
        for (const Control& control : object.controls)
        {
            wxWindow* found = loaded.Find(control.name);
            ASSERT_NE(found, nullptr) << control.name;
            // The message names the class actually found, for example a wxTextCtrl where a
            // wxComboBox was expected.
            EXPECT_TRUE(found->IsKindOf(control.kind))
                << control.name << " is a " << found->GetClassInfo()->GetClassName();
        }
    }
}

TEST(Resource, AttributesThatTheWindowsRelyOn)
{
    // Returns a copy of the named table entry; an unknown name throws, which Google Test reports
    // as a failure of this test.
    const auto object = [](const char* name)
    {
        for (const ResourceObject& o : UsedObjects())
            if (std::string(o.name) == name)
                return o;
        throw std::runtime_error(name);
    };

    LoadedObject status(object("ID_PANEL_STATUS"));
    for (int k = 1; k <= 16; ++k)
    {
        const std::string label = "ID_TEXT_BIT_" + std::to_string(k);
        const std::string box = "ID_BMP_BIT_" + std::to_string(k);
        // Each bit label must start disabled and empty; Control throws instead of dereferencing
        // null when a name is missing.
        EXPECT_FALSE(status.Control(label.c_str())->IsEnabled()) << label;
        EXPECT_TRUE(status.Control(label.c_str())->GetLabel().empty()) << label;
        // The box draws its sunken border itself, within its 16 x 16 pixels.
        EXPECT_EQ(status.Control(box.c_str())->GetSize(), wxSize(16, 16)) << box;
        EXPECT_EQ(status.Control(box.c_str())->GetBackgroundColour(),
                  wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))
            << box;
    }

    LoadedObject series(object("ID_PANEL_SERIES"));
    EXPECT_TRUE(series.Control("ID_LIST_SERIES")->HasFlag(wxLC_REPORT | wxLC_SINGLE_SEL));

    LoadedObject measures(object("ID_PANEL_MEASURES"));
    EXPECT_TRUE(measures.Control("ID_LIST_MEASURES")->HasFlag(wxLC_REPORT | wxLC_SINGLE_SEL));
    for (const char* field : {"ID_TEXT_AVERAGE", "ID_TEXT_MINIMIZE", "ID_TEXT_MAXIMIZE",
                              "ID_TEXT_AVERAGE2", "ID_TEXT_DIGRESSION"})
        EXPECT_FALSE(static_cast<wxTextCtrl*>(measures.Control(field))->IsEditable()) << field;

    // Both dynamic-parameter dialogs must have a caption, system menu, close and minimize boxes
    // but no resize border, and an editable report list with rules.
    for (const char* name : {"ID_DYNAMIC_PARAMS", "ID_DYNAMIC_PARAMS_DEVICE"})
    {
        SCOPED_TRACE(name);
        LoadedObject dialog(object(name));
        EXPECT_TRUE(
            dialog.window->HasFlag(wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX));
        EXPECT_FALSE(dialog.window->HasFlag(wxRESIZE_BORDER));
        EXPECT_TRUE(dialog.Control("ID_LC_DYNAMIC_PARAMS")
                        ->HasFlag(wxLC_REPORT | wxLC_EDIT_LABELS | wxLC_HRULES | wxLC_VRULES));
    }

    LoadedObject addSeries(object("ID_DLG_ADD_SERIES"));
    EXPECT_EQ(addSeries.Control("ID_RUN")->GetLabel(), "Run");
    EXPECT_EQ(addSeries.Control("ID_ST_TRUE_VALUE")->GetLabel(), "True value for current series");
    // OK must be the default button of the add-series dialog.
    EXPECT_EQ(static_cast<wxDialog*>(addSeries.window)->GetDefaultItem(),
              addSeries.Control("wxID_OK"));
}

TEST(Resource, AboutHoldsTheProgramAndMakerLines)
{
    // Only the name and the dialog flag matter for loading; the title is not checked here.
    LoadedObject about({"ID_ABOUT", true, "", {}});
    ASSERT_TRUE(about.loaded);
    // Held in std::function so the lambda can call itself. The search is depth-first in child
    // order and returns the first wxStaticText found, or null.
    const std::function<wxStaticText*(wxWindow*)> findText = [&](wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                return text;
            if (wxStaticText* text = findText(child))
                return text;
        }
        return static_cast<wxStaticText*>(nullptr);
    };
    wxStaticText* text = findText(about.window);
    ASSERT_NE(text, nullptr);
    // The escape character 0 turns escaping off, so the label splits at every newline.
    const wxArrayString lines = wxSplit(text->GetLabel(), '\n', 0);
    // Exactly eight lines are required; the two between the phone line and the blank line are not
    // checked.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Program Kalvit");
    EXPECT_EQ(lines[1], "Delvo Software");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Phone: ");
    EXPECT_EQ(lines[6], "");
    EXPECT_TRUE(lines[7].Contains("Delvo Software"));
}

// The handlers of the toolkit's file system, for counting the in-memory ones.
class FileSystemHandlers : public wxFileSystem
{
public:
    // Derived only to reach wxFileSystem's protected static handler list m_Handlers; returns those
    // handlers whose type derives from wxMemoryFSHandlerBase, in list order.
    static std::vector<wxFileSystemHandler*> Memory()
    {
        std::vector<wxFileSystemHandler*> found;
        for (wxObject* handler : m_Handlers)
            if (dynamic_cast<wxMemoryFSHandlerBase*>(handler))
                found.push_back(static_cast<wxFileSystemHandler*>(handler));
        return found;
    }
};

// A fresh start as far as the resource goes: its file is not in memory and not loaded.
void ForgetResource()
{
    // The resource is unloaded from the loader first and then removed from the memory file system,
    // so InitXmlResource must store and load it again.
    const wxString file = "XRC_resource/resource.cpp$._resource.xrc";
    wxXmlResource::Get()->Unload("memory:" + file);
    wxMemoryFSHandler::RemoveFile(file);
}

TEST(Resource, InitAddsAnInMemoryHandlerOnlyWhenThereIsNone)
{
    // The test starts with one handler already registered; after a fresh init there is still one,
    // so init did not add a second.
    ASSERT_EQ(FileSystemHandlers::Memory().size(), 1u);
    ForgetResource();
    InitXmlResource();
    EXPECT_EQ(FileSystemHandlers::Memory().size(), 1u);

    // RemoveHandler hands the handler back to the caller, and the unique_ptr deletes it when the
    // test ends.
    std::unique_ptr<wxFileSystemHandler> removed(
        wxFileSystem::RemoveHandler(FileSystemHandlers::Memory().front()));
    ASSERT_TRUE(FileSystemHandlers::Memory().empty());
    ForgetResource();
    // With no memory handler left, init must register one of its own before storing the resource.
    InitXmlResource();
    EXPECT_EQ(FileSystemHandlers::Memory().size(), 1u);

    wxDialog dialog;
    // Loading a dialog by name shows that the resource was stored and loaded again.
    EXPECT_TRUE(wxXmlResource::Get()->LoadDialog(&dialog, nullptr, "ID_DLG_PARAMS"));
}

} // namespace
