#include "tests/frame/frametestsupport.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/xml/xml.h>

#include "app/dialogs/dlgentercoefs.h"
#include "app/frame/mainframe.h"
#include "app/frame/mainpanel.h"
#include "app/frame/menucommandid.h"
#include "app/frame/panelmeasures.h"
#include "app/frame/panelseries.h"
#include "app/settings/appsettings.h"
#include "documents/documentshape.h"
#include "series/series.h"
#include "series/serieslist.h"

// The coefficients dialog as the operator fills it: both texts typed, then OK (which takes the
// values, as the dialog's own OK does) or Cancel.
template <> class wxExpectModal<DlgEnterCoefs> : public wxExpectModalBase<DlgEnterCoefs>
{
public:
    wxExpectModal(const wxString& efficiency, const wxString& coefficient, int result,
                  wxString* label = nullptr)
        : efficiency(efficiency), coefficient(coefficient), result(result), label(label)
    {
    }

protected:
    int OnInvoked(DlgEnterCoefs* dialog) const override
    {
        if (label)
            *label = dialog->GetEfficiencyLabel()->GetLabel();
        dialog->GetEfficiencyField()->SetValue(efficiency);
        dialog->GetCoefficientField()->SetValue(coefficient);
        if (result == wxID_OK)
        {
            EXPECT_TRUE(dialog->TakeValues());
        }
        return result;
    }

private:
    wxString efficiency;
    wxString coefficient;
    int result;
    wxString* label;
};

namespace
{

std::string ReadFile(const wxString& path)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.utf8_string(), std::ios::binary) << bytes;
}

wxString RootOf(const wxString& path)
{
    wxXmlDocument document;
    return document.Load(path) ? document.GetRoot()->GetName() : wxString();
}

// A frame of two tabs in a fresh working directory: the first holds a series with measures and
// one without, the second one series; both tabs are modified.
class DocumentCommandsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        AppSettings.pathXML = folder.path();
        AppSettings.pathTSK = folder.path();
        AddSeries(0, std::make_unique<Series>(std::vector<Measure>{{98.5f, "Bq", 2.0f, 20.0f},
                                                                   {98.9f, "Bq", 2.5f, 25.0f}},
                                              "Cs-137", 100, 1, 1, 2, ""));
        AddSeries(0, std::make_unique<Series>("Co-60", 50, 2, 1, 3, ""));
        AddTabsUpTo(2);
        AddSeries(1, std::make_unique<Series>("Am-241", 5, 1, 2, 2, ""));
        frame->GetNotebook()->SetSelection(0);
        for (int tab = 0; tab < 2; ++tab)
            List(tab).modified = true;
    }

    void AddSeries(int tab, std::unique_ptr<Series> series)
    {
        SeriesList& list = List(tab);
        Series& added = *series;
        list.Add(std::move(series));
        frame->GetTab(tab)->GetPanelSeries()->AddRow(added);
    }

    SeriesList& List(int tab) { return frame->GetTab(tab)->GetSeriesList(); }

    wxString InFolder(const wxString& name) const { return folder.path() + "/" + name; }

    void Save(const wxString& name)
    {
        wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder(name)));
    }

    TempWorkingDirectory folder;
};

struct SaveCase
{
    const char* chosen;
    const char* written;
    const char* root;
    bool firstTabCleared;
    bool secondTabCleared;
};

TEST_F(DocumentCommandsTest, SaveWritesTheKindOfTheExtensionUnderDotXml)
{
    const SaveCase cases[] = {
        {"run1.txml", "run1.xml", "tabs", true, true},
        // Extensions are compared as written: capitals make an archive.
        {"run2.TXML", "run2.xml", "archive", true, false},
        {"notes.dat", "notes.xml", "archive", true, false},
        {"notes2", "notes2.xml", "archive", true, false},
        {"x.exml", "x.xml", "excel", false, false},
        {"plan.sxml", "plan.xml", "scripts", true, false},
    };
    for (const SaveCase& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        List(0).modified = List(1).modified = true;
        Save(c.chosen);
        EXPECT_EQ(RootOf(InFolder(c.written)), c.root);
        EXPECT_EQ(List(0).modified, !c.firstTabCleared);
        EXPECT_EQ(List(1).modified, !c.secondTabCleared);
        EXPECT_EQ(frame->GetTitle(), "Kalvit: " + wxFileName(c.chosen).GetName());
        EXPECT_EQ(AppSettings.pathXML, folder.path());
    }
}

TEST_F(DocumentCommandsTest, SaveProposesADatedNameInTheXmlFolderWithTheTabsFilterFirst)
{
    ExpectFileDialog::Seen seen;
    wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog("", &seen));
    EXPECT_EQ(seen.message, "Choice the file to save");
    EXPECT_EQ(seen.folder, folder.path());
    EXPECT_TRUE(seen.name.StartsWith("Report_" + wxDateTime::Now().Format("%Y_")));
    EXPECT_EQ(seen.name.length(), wxString("Report_2026_12_15_21_00_05").length());
    EXPECT_EQ(seen.wildcard, "Tabs(*.xml)|*.txml|File with data(*.xml)|*.xml|Script(*.xml)|*.sxml|"
                             "For Excel(*.xml)|*.exml|For Sorvik(*.tsk)|*.tsk|All files(*.*)|*.*");
    EXPECT_EQ(seen.filterIndex, 0);
    // Cancelled: nothing written, nothing cleared, the title kept.
    EXPECT_TRUE(List(0).modified);
    EXPECT_EQ(frame->GetTitle(), "Kalvit");
}

// The save dialog asks nothing itself: the one question names the file that would be replaced,
// whether the operator chose it or a file of another extension.
TEST_F(DocumentCommandsTest, AnyExistingFileIsReplacedOnlyOnYes)
{
    const struct
    {
        const char* chosen;
        const char* written;
        const char* root;
    } cases[] = {{"plan.sxml", "plan.xml", "scripts"}, {"plan.xml", "plan.xml", "archive"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        WriteFile(InFolder(c.written), "the measures of another day");
        const wxString question = "File " + InFolder(c.written) + " exists. Replace it?";
        for (int answer : {wxID_NO, wxID_CANCEL})
        {
            wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder(c.chosen)),
                          ExpectMessage(question, answer));
            EXPECT_EQ(ReadFile(InFolder(c.written)), "the measures of another day");
            EXPECT_TRUE(List(0).modified);
            EXPECT_EQ(frame->GetTitle(), "Kalvit");
        }
        wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder(c.chosen)),
                      ExpectMessage(question, wxID_YES));
        EXPECT_EQ(RootOf(InFolder(c.written)), c.root);
        EXPECT_FALSE(List(0).modified);
        List(0).modified = true;
        frame->SetTitle("Kalvit");
    }

    WriteFile(InFolder("plan.tsk"), "the coefficients of another day");
    const wxString question = "File " + InFolder("plan.tsk") + " exists. Replace it?";
    wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder("plan.tsk")),
                  ExpectMessage(question, wxID_NO));
    EXPECT_EQ(ReadFile(InFolder("plan.tsk")), "the coefficients of another day");
    wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder("plan.tsk")),
                  ExpectMessage(question, wxID_YES),
                  wxExpectModal<DlgEnterCoefs>("1", "2", wxID_OK));
    EXPECT_EQ(ReadFile(InFolder("plan.tsk")).substr(0, 18), "1.000000 2.000000\n");
}

// Only a regular file is replaced: a FIFO where the file would go is refused with the save
// error and left as it was; a dangling link gets its target created.
TEST_F(DocumentCommandsTest, WhatIsNoFileIsRefusedAndADanglingLinkGetsItsTarget)
{
    ASSERT_EQ(mkfifo(InFolder("run1.xml").fn_str(), 0600), 0);
    wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder("run1.txml")),
                  ExpectMessage("Cann't save file " + InFolder("run1.xml") + "!", wxID_OK));
    struct stat status;
    ASSERT_EQ(lstat(InFolder("run1.xml").fn_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_TRUE(List(0).modified);
    EXPECT_TRUE(List(1).modified);
    EXPECT_EQ(frame->GetTitle(), "Kalvit");

    ASSERT_EQ(symlink("made.xml", InFolder("run2.xml").fn_str()), 0);
    Save("run2.txml");
    EXPECT_EQ(RootOf(InFolder("made.xml")), "tabs");
    ASSERT_EQ(lstat(InFolder("run2.xml").fn_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_FALSE(List(0).modified);
}

// With no tab the dialog still comes: all tabs are none, a document of the current tab needs one.
TEST_F(DocumentCommandsTest, SaveWithoutATabWritesNoTabsOrNeedsATab)
{
    List(0).modified = List(1).modified = false;
    while (frame->GetTabCount() > 0)
        Command(MenuDeleteTab);
    Save("none.txml");
    EXPECT_EQ(ReadFile(InFolder("none.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<tabs />\n");
    EXPECT_EQ(frame->GetTitle(), "Kalvit: none");
    for (const char* chosen : {"one.xml", "one.sxml", "one.exml", "one.tsk"})
    {
        SCOPED_TRACE(chosen);
        wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder(chosen)),
                      ExpectMessage("Need select item", wxID_OK));
        EXPECT_FALSE(wxFileExists(InFolder("one.xml")));
        EXPECT_FALSE(wxFileExists(InFolder("one.tsk")));
    }
}

// A tab's name is kept as typed or read, "&" and tab characters included, and written so.
TEST_F(DocumentCommandsTest, TabNamesAreKeptAsTypedAndWrittenSo)
{
    wxTEST_DIALOG(Command(MenuCreateTab), TextEntryAnswer("R&D lab", wxID_OK));
    ASSERT_EQ(frame->GetTabCount(), 3);
    EXPECT_EQ(frame->GetNotebook()->GetPageText(2), "R&D lab");
    wxTEST_DIALOG(Command(MenuRenameTab), TextEntryAnswer("R&&D", wxID_OK));
    EXPECT_EQ(frame->GetNotebook()->GetPageText(2), "R&&D");
    Save("named.txml");
    EXPECT_NE(ReadFile(InFolder("named.xml")).find("<tab name=\"R&amp;&amp;D\">"),
              std::string::npos);

    WriteFile(InFolder("in.xml"), "<tabs><tab name=\"R&amp;D lab\"><scripts/></tab>"
                                  "<tab name=\"a&#x09;b\"><scripts/></tab></tabs>");
    wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(InFolder("in.xml")));
    ASSERT_EQ(frame->GetTabCount(), 2);
    EXPECT_EQ(frame->GetNotebook()->GetPageText(0), "R&D lab");
    EXPECT_EQ(frame->GetNotebook()->GetPageText(1), "a\tb");
    Save("read.txml");
    EXPECT_NE(ReadFile(InFolder("read.xml")).find("<tab name=\"R&amp;D lab\">"), std::string::npos);
}

// Types into the field of the tab name's dialog as the keyboard would, a text that fills it and
// then more, and answers OK with what the field holds.
class OverlongTabName : public wxExpectModalBase<wxTextEntryDialog, OverlongTabName>
{
protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        for (wxWindow* child : dialog->GetChildren())
        {
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
            {
                field->SetValue(wxString(LongestDocumentText, '&'));
                field->AppendText("&&&");
                dialog->SetValue(field->GetValue());
            }
        }
        return wxID_OK;
    }
};

// A tab's name is typed no longer than a text that Open reads, so that the tabs are saved and open
// again: 4,096 "&", each written as five bytes.
TEST_F(DocumentCommandsTest, ATypedTabNameIsNoLongerThanOpenReadsAndTheTabsOpenAgain)
{
    const wxString longest(LongestDocumentText, '&');
    ASSERT_EQ(frame->GetCurrentTab(), 0);
    wxTEST_DIALOG(Command(MenuRenameTab), OverlongTabName());
    EXPECT_EQ(frame->GetNotebook()->GetPageText(0), longest);
    Save("long.txml");
    wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(InFolder("long.xml")));
    ASSERT_EQ(frame->GetTabCount(), 2);
    EXPECT_EQ(frame->GetNotebook()->GetPageText(0), longest);
}

// Chooses a path in a folder that is gone, a regular file in its place, once the dialog ends.
class VanishingFolder : public ExpectFileDialog
{
public:
    explicit VanishingFolder(const wxString& folder)
        : ExpectFileDialog(folder + "/run1.txml"), folder(folder)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        const int result = ExpectFileDialog::OnInvoked(dialog);
        wxRmdir(folder);
        WriteFile(folder, "a file where the folder was");
        return result;
    }

private:
    wxString folder;
};

TEST_F(DocumentCommandsTest, ASaveThatCannotBeWrittenIsReportedAndKeepsTheFlagsAndTheTitle)
{
    const wxString lost = InFolder("lost");
    wxMkdir(lost);
    wxTEST_DIALOG(Command(MenuSave), VanishingFolder(lost),
                  ExpectMessage("Cann't save file " + lost + "/run1.xml!", wxID_OK));
    EXPECT_TRUE(List(0).modified);
    EXPECT_TRUE(List(1).modified);
    EXPECT_EQ(frame->GetTitle(), "Kalvit");
}

TEST_F(DocumentCommandsTest, TheTaskFileHoldsTheCoefficientsAndTheSeriesLines)
{
    wxString label;
    wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder("plan.tsk")),
                  wxExpectModal<DlgEnterCoefs>("0x10", "1,5", wxID_OK, &label));
    // The second series has no measures: its line carries its true value and an average of 0.
    const Series& measured = *List(0).series[0];
    EXPECT_EQ(ReadFile(InFolder("plan.tsk")), "16.000000 1.000000\n100.0000 " +
                                                  measured.AverageText().utf8_string() +
                                                  "\n50.0000 0\n");
    EXPECT_EQ(label, "Effectivity of registration (Bq)");
    EXPECT_EQ(AppSettings.pathTSK, folder.path());
    EXPECT_EQ(frame->GetTitle(), "Kalvit: plan");
    // The task file leaves the flags alone.
    EXPECT_TRUE(List(0).modified);
}

TEST_F(DocumentCommandsTest, ACancelledOrEmptyTaskFileWritesNothingButSetsTheTitle)
{
    AppSettings.pathTSK = "elsewhere";
    wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder("plan.tsk")),
                  wxExpectModal<DlgEnterCoefs>("1", "1", wxID_CANCEL));
    EXPECT_FALSE(wxFileExists(InFolder("plan.tsk")));
    EXPECT_EQ(AppSettings.pathTSK, "elsewhere");
    EXPECT_EQ(frame->GetTitle(), "Kalvit: plan");

    frame->GetNotebook()->SetSelection(1);
    wxCommandEvent clear;
    frame->OnClear(clear);
    // Over an existing file as over a new path: the error alone, the file kept, the title set.
    WriteFile(InFolder("kept.tsk"), "the coefficients of another day");
    const struct
    {
        const char* name;
        const char* title;
    } cases[] = {{"empty.tsk", "Kalvit: empty"}, {"kept.tsk", "Kalvit: kept"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxTEST_DIALOG(Command(MenuSave), ExpectFileDialog(InFolder(c.name)),
                      ExpectMessage("There is no series released!", wxID_OK));
        EXPECT_EQ(frame->GetTitle(), c.title);
    }
    EXPECT_FALSE(wxFileExists(InFolder("empty.tsk")));
    EXPECT_EQ(ReadFile(InFolder("kept.tsk")), "the coefficients of another day");
}

TEST(DlgEnterCoefs, ShowsZerosAndReadsLeadingNumbersAsTheCLibraryDoes)
{
    auto* dialog = new DlgEnterCoefs(nullptr, "mSv");
    EXPECT_EQ(dialog->GetTitle(), "Enter the coefficients");
    EXPECT_EQ(dialog->GetEfficiencyLabel()->GetLabel(), "Effectivity of registration (mSv)");
    EXPECT_EQ(dialog->GetCoefficientLabel()->GetLabel(), "Coefficient of recalculation (mSv)");
    EXPECT_EQ(dialog->GetEfficiencyField()->GetValue(), "0.0");
    EXPECT_EQ(dialog->GetCoefficientField()->GetValue(), "0.0");
    const struct
    {
        const char* typed;
        double value;
    } cases[] = {{"0.0", 0.0},        {"1,5", 1.0},   {"", 0.0},       {"abc", 0.0},
                 {" -2.5e1x", -25.0}, {"0x10", 16.0}, {"1e-999", 0.0}, {"-0x1p-2", -0.25}};
    for (const auto& c : cases)
    {
        dialog->GetEfficiencyField()->SetValue(c.typed);
        dialog->GetCoefficientField()->SetValue(c.typed);
        EXPECT_TRUE(dialog->TakeValues()) << c.typed;
        EXPECT_DOUBLE_EQ(dialog->registrationEfficiency, c.value) << c.typed;
        EXPECT_DOUBLE_EQ(dialog->recalculationCoefficient, c.value) << c.typed;
    }
    DestroyAndWait(dialog);
}

// OK with a field that gives no finite number names the field and leaves the dialog open, its
// results as they were.
TEST(DlgEnterCoefs, OkRefusesAFieldWithoutAFiniteNumberAndStaysOpen)
{
    auto* dialog = new DlgEnterCoefs(nullptr, "mSv");
    dialog->Show();
    const wxString efficiency =
        "The field \"Effectivity of registration (mSv)\" holds no finite number";
    const wxString coefficient =
        "The field \"Coefficient of recalculation (mSv)\" holds no finite number";
    const struct
    {
        const char* efficiency;
        const char* coefficient;
        const wxString& message;
    } cases[] = {{"1e999", "1", efficiency},
                 {"inf", "nan", efficiency},
                 {"-INFINITY", "1", efficiency},
                 {"0.5", "nan(1)", coefficient},
                 {"2", "-1e400", coefficient}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.efficiency + std::string(" ") + c.coefficient);
        dialog->GetEfficiencyField()->SetValue(c.efficiency);
        dialog->GetCoefficientField()->SetValue(c.coefficient);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog);
        wxTEST_DIALOG(dialog->ProcessWindowEvent(ok), ExpectMessage(c.message, wxID_OK));
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->registrationEfficiency, 0.0);
        EXPECT_EQ(dialog->recalculationCoefficient, 0.0);
    }
    DestroyAndWait(dialog);
}

const char* const TabsDocument = R"(<?xml version="1.0" encoding="UTF-8" ?>
<tabs>
    <tab name="A">
        <scripts>
            <series number="1" name="One" truevalue="1" quantity="1" time="1" set_dyn_param="0" rollback_param="0" set_dyn_algo="0" rollback_algo="0" algorithm="-1" calc_block="">
                <measures />
            </series>
        </scripts>
    </tab>
    <tab name="B">
        <scripts />
    </tab>
</tabs>
)";

const char* const ScriptsDocument = R"(<?xml version="1.0" encoding="UTF-8" ?>
<scripts>
    <series number="1" name="Read" truevalue="7" quantity="4" time="3" set_dyn_param="0" rollback_param="0" set_dyn_algo="0" rollback_algo="0" algorithm="-1" calc_block="" />
</scripts>
)";

struct OpenCase
{
    const char* what;
    const char* document;
    bool modified;     // the current tab (and so any tab) before the read
    int answer;        // wxID_NONE: no question expected
    const char* error; // the message instead of a read, or null
    int tabs;          // after the command
    const char* firstSeries;
};

// An archive whose series are nested count levels deep in further elements, malformed when
// asked: the toolkit's tree of it would overflow the stack when it is freed.
std::string NestedArchive(int count, bool malformed)
{
    std::string document = "<archive><series name=\"Deep\"><measures>";
    document.reserve(document.size() + count * 8);
    for (int level = 0; level < count; ++level)
        document += "<m>";
    if (malformed)
        return document + "<";
    for (int level = 0; level < count; ++level)
        document += "</m>";
    return document + "</measures></series></archive>";
}

TEST_F(DocumentCommandsTest, OpenReadsByTheRootAndAsksBeforeUnsavedSeriesAreLost)
{
    const std::string deep = NestedArchive(150000, false);
    const std::string deepMalformed = NestedArchive(150000, true);
    const OpenCase cases[] = {
        {"scripts into a saved tab", ScriptsDocument, false, wxID_NONE, nullptr, 2, "Read"},
        {"scripts into a modified tab", ScriptsDocument, true, wxID_YES, nullptr, 2, "Read"},
        {"scripts refused at the question", ScriptsDocument, true, wxID_NO, nullptr, 2, "Cs-137"},
        {"scripts and the question closed", ScriptsDocument, true, wxID_CANCEL, nullptr, 2,
         "Cs-137"},
        {"tabs into modified tabs", TabsDocument, true, wxID_YES, nullptr, 2, "One"},
        {"a root without children", "<archive/>", true, wxID_NONE,
         "The file includes none of series!", 2, "Cs-137"},
        {"a spreadsheet export", "<excel><series/></excel>", false, wxID_NONE,
         "Error parse xml file", 2, "Cs-137"},
        {"a file that is no XML", "Report of 15 December", true, wxID_NONE, "Cann't load file %s!",
         2, "Cs-137"},
        // Refused before the tree is built, and before any question.
        {"150,000 levels", deep.c_str(), true, wxID_NONE, "Cann't load file %s!", 2, "Cs-137"},
        {"150,000 levels, malformed", deepMalformed.c_str(), true, wxID_NONE,
         "Cann't load file %s!", 2, "Cs-137"},
        {"an entity declared", R"(<!DOCTYPE scripts [<!ENTITY n "Read">]><scripts><series
            name="&n;">&n;</series></scripts>)",
         false, wxID_NONE, "Cann't load file %s!", 2, "Cs-137"},
    };
    for (const OpenCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        List(0).modified = c.modified;
        List(1).modified = false;
        const wxString path = InFolder("in.xml");
        WriteFile(path, c.document);
        if (c.error)
        {
            wxString message(c.error);
            message.Replace("%s", path);
            wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path),
                          ExpectMessage(message, wxID_OK));
        }
        else if (c.answer != wxID_NONE)
        {
            wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path),
                          ExpectMessage("All not save data be lost. Continue?", c.answer));
        }
        else
        {
            wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path));
        }

        ASSERT_EQ(frame->GetTabCount(), c.tabs);
        const bool read = !c.error && c.answer != wxID_NO && c.answer != wxID_CANCEL;
        EXPECT_EQ(frame->GetTitle(), read ? "Kalvit: in" : "Kalvit");
        ASSERT_TRUE(frame->GetCurrentSeriesList());
        if (wxString(c.document) == TabsDocument)
        {
            EXPECT_EQ(frame->GetNotebook()->GetPageText(0), "A");
            EXPECT_EQ(frame->GetNotebook()->GetPageText(1), "B");
            EXPECT_EQ(frame->GetCurrentTab(), 1);
            EXPECT_FALSE(List(0).modified);
            EXPECT_EQ(List(0).series.at(0)->GetName(), c.firstSeries);
        }
        else
        {
            EXPECT_EQ(List(0).series.at(0)->GetName(), c.firstSeries);
            EXPECT_EQ(List(0).modified, c.modified);
        }
    }
}

// Refused at once with the message, before the question that the modified tab would bring,
// and nothing changes.
TEST_F(DocumentCommandsTest, OpenRefusesAFifoAndAHugeNameAtOnceAndAsksNothing)
{
    const wxString fifo = InFolder("fifo.xml");
    ASSERT_EQ(mkfifo(fifo.utf8_string().c_str(), 0600), 0);
    const wxString link = InFolder("tofifo.xml");
    ASSERT_EQ(symlink(fifo.utf8_string().c_str(), link.utf8_string().c_str()), 0);
    const wxString huge = InFolder("huge.xml");
    WriteFile(huge, "<scripts><series name=\"" + std::string(50'000'000, 'n') + "\"/></scripts>");
    for (const wxString& path : {fifo, link, huge})
    {
        SCOPED_TRACE(path);
        List(0).modified = true;
        wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path),
                      ExpectMessage(wxString::Format("Cann't load file %s!", path), wxID_OK));
        EXPECT_EQ(List(0).series.at(0)->GetName(), "Cs-137");
        EXPECT_EQ(frame->GetTitle(), "Kalvit");
        EXPECT_FALSE(frame->IsBusy());
    }
}

TEST_F(DocumentCommandsTest, OpenWithoutATabCreatesTabOneForTheSeries)
{
    List(0).modified = List(1).modified = false;
    while (frame->GetTabCount() > 0)
        Command(MenuDeleteTab);
    const wxString path = InFolder("in.xml");
    WriteFile(path, ScriptsDocument);
    wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path));
    ASSERT_EQ(frame->GetTabCount(), 1);
    EXPECT_EQ(frame->GetNotebook()->GetPageText(0), "1");
    EXPECT_EQ(List(0).series.size(), 1u);
}

// An archive series of that number and name with count measures of value.
std::string ArchiveSeries(int number, const char* name, int count, double value)
{
    std::string series = "<series number=\"" + std::to_string(number) + "\" name=\"" + name +
                         "\" truevalue=\"1\" quantity=\"1\" time=\"1\"><measures>";
    for (int i = 0; i < count; ++i)
        series += "<measure><average>" + std::to_string(value + i) +
                  "</average><measurement>Bq</measurement><accuracy>1.00</accuracy>"
                  "<pulses>1.00</pulses></measure>";
    return series + "</measures></series>";
}

TEST_F(DocumentCommandsTest, AReadEndsWithTheMeasuresOfTheRowItSelectedLast)
{
    const struct
    {
        const char* what;
        std::string series;
        int selectedRow;
        int shownPosition; // of the series list, as the selection shows measures
    } cases[] = {
        {"numbers in order",
         ArchiveSeries(1, "A", 2, 10) + ArchiveSeries(2, "B", 3, 20) + ArchiveSeries(3, "C", 4, 30),
         2, 2},
        // The second series' row goes on top, and the series with it: that row is selected last
        // and shows its own measures.
        {"numbers out of order", ArchiveSeries(2, "B", 3, 20) + ArchiveSeries(1, "A", 2, 10), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = InFolder("read.xml");
        WriteFile(path, "<archive>" + c.series + "</archive>");
        wxXmlDocument document;
        ASSERT_TRUE(document.Load(path));
        frame->ReadArchiveXml(document.GetRoot()->GetChildren());

        const Series& shown = *List(0).series.at(c.shownPosition);
        const PanelMeasures& measures = *frame->GetCurrentPanelMeasures();
        EXPECT_EQ(frame->GetCurrentPanelSeries()->GetFirstSelectedRow(), c.selectedRow);
        EXPECT_EQ(measures.GetList()->GetItemCount(), shown.GetMeasureCount());
        EXPECT_EQ(measures.GetAverage()->GetValue(), shown.AverageText());
        EXPECT_EQ(measures.GetList()->GetItemText(0, 0), shown.MeasureValueText(0));
    }
}

TEST_F(DocumentCommandsTest, EveryTabOfATabsReadShowsItsRowsAndItsLastSeriesWhenTurnedTo)
{
    std::string document = "<tabs>";
    for (const char* name : {"A", "B", "C"})
        document += std::string("<tab name=\"") + name + "\"><scripts>" +
                    ArchiveSeries(1, name, 2, 10) + ArchiveSeries(2, name, 3, 20) +
                    "</scripts></tab>";
    document += "</tabs>";
    const wxString path = InFolder("tabs.xml");
    WriteFile(path, document);
    wxXmlDocument read;
    ASSERT_TRUE(read.Load(path));

    frame->ReadTabsXml(read.GetRoot()->GetChildren());

    ASSERT_EQ(frame->GetTabCount(), 3);
    EXPECT_EQ(frame->GetCurrentTab(), 2);
    for (int tab : {2, 0, 1})
    {
        SCOPED_TRACE(tab);
        frame->GetNotebook()->SetSelection(tab);
        ASSERT_EQ(frame->GetCurrentTab(), tab);
        const Series& last = *List(tab).series.at(1);
        const PanelMeasures& measures = *frame->GetCurrentPanelMeasures();
        EXPECT_EQ(frame->GetCurrentPanelSeries()->GetRowCount(), 2);
        EXPECT_EQ(frame->GetCurrentPanelSeries()->GetFirstSelectedRow(), 1);
        EXPECT_EQ(measures.GetList()->GetItemCount(), 3);
        EXPECT_EQ(measures.GetAverage()->GetValue(), last.AverageText());
    }
}

// A foreign document of each kind that Open reads, whose series numbers are not their
// positions, saved in the same kind and opened again: the rows keep the order that they had
// when saved, cycle after cycle, and each row shows its own series.
TEST_F(DocumentCommandsTest, ADocumentOpensInTheOrderOfItsRowsWhenSavedWhateverItsNumbers)
{
    std::string series;
    const std::pair<int, const char*> numbered[] = {{2, "A"},  {2, "B"},          {7, "C"},
                                                    {-4, "D"}, {2147483647, "E"}, {0, "F"}};
    for (const auto& [number, name] : numbered)
        series += ArchiveSeries(number, name, 1, 1);
    const struct
    {
        const char* extension;
        std::string document;
    } kinds[] = {
        {"xml", "<archive>" + series + "</archive>"},
        {"sxml", "<scripts>" + series + "</scripts>"},
        {"txml", "<tabs><tab name=\"T\"><scripts>" + series + "</scripts></tab></tabs>"},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.extension);
        wxString path = InFolder("foreign.xml");
        WriteFile(path, kind.document);
        std::vector<wxString> opened;
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            SCOPED_TRACE(cycle);
            for (int tab = 0; tab < frame->GetTabCount(); ++tab)
                List(tab).modified = false;
            wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path));
            const PanelSeries& panel = *frame->GetCurrentPanelSeries();
            std::vector<wxString> rows;
            for (int row = 0; row < panel.GetRowCount(); ++row)
            {
                const Series* shown = panel.GetRowSeries(row);
                ASSERT_TRUE(shown);
                rows.push_back(shown->GetName());
            }
            ASSERT_EQ(rows.size(), 6u);
            if (cycle == 0)
                opened = rows;
            EXPECT_EQ(rows, opened);
            const wxString saved = wxString::Format("cycle%d%s", cycle, kind.extension);
            Save(saved + "." + kind.extension);
            path = InFolder(saved + ".xml");
        }
    }
}

// Sends Delete, Ctrl+N, Ctrl+W and Ctrl+O whenever the frame lets events through while it is
// busy, counting the times.
class CommandsWhileBusy : public wxTimer
{
public:
    explicit CommandsWhileBusy(MainFrame& frame) : frame(frame) { Start(1); }
    void Notify() override
    {
        if (!frame.IsBusy())
            return;
        ++times;
        for (int id : {MenuDeleteSeries, MenuNewSeries, MenuDeleteTab, MenuOpen})
        {
            wxCommandEvent command(wxEVT_MENU, id);
            frame.ProcessWindowEvent(command);
        }
    }

    int times = 0;

private:
    MainFrame& frame;
};

TEST_F(DocumentCommandsTest, CommandsDuringTheReadOfALargeDocumentAreRefused)
{
    std::string document = "<tabs>";
    for (int tab = 0; tab < 4; ++tab)
    {
        document += "<tab name=\"T" + std::to_string(tab) + "\"><scripts>";
        for (int series = 1; series <= 300; ++series)
            document += "<series number=\"" + std::to_string(series) +
                        "\" name=\"S\" quantity=\"1\" time=\"1\"><measures>"
                        "<measure><average>1.0e+000</average><measurement>Bq</measurement>"
                        "<accuracy>1.00</accuracy><pulses>1.00</pulses></measure>"
                        "</measures></series>";
        document += "</scripts></tab>";
    }
    document += "</tabs>";
    const wxString path = InFolder("large.xml");
    WriteFile(path, document);
    List(0).modified = List(1).modified = false;

    CommandsWhileBusy commands(*frame);
    wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(path));
    commands.Stop();
    EXPECT_GT(commands.times, 0);

    // No question came (an unexpected dialog fails the test) and every tab is whole.
    ASSERT_EQ(frame->GetTabCount(), 4);
    for (int tab = 0; tab < 4; ++tab)
    {
        EXPECT_EQ(List(tab).series.size(), 300u) << tab;
        EXPECT_EQ(frame->GetTab(tab)->GetPanelSeries()->GetRowCount(), 300) << tab;
    }
    EXPECT_FALSE(frame->IsBusy());
}

// Turns to the second tab the first time the frame lets events through while it is busy.
class TurnToSecondTabWhileBusy : public wxTimer
{
public:
    explicit TurnToSecondTabWhileBusy(MainFrame& frame) : frame(frame) { Start(1); }
    void Notify() override
    {
        if (frame.IsBusy() && !turned)
        {
            frame.GetNotebook()->SetSelection(1);
            turned = true;
        }
    }

    bool turned = false;

private:
    MainFrame& frame;
};

TEST_F(DocumentCommandsTest, ATabTurnedToDuringAReadKeepsItsOwnMeasures)
{
    std::string document = "<archive>";
    for (int series = 1; series <= 10000; ++series)
        document += ArchiveSeries(series, "S", 2, series);
    document += "</archive>";
    const wxString path = InFolder("large.xml");
    WriteFile(path, document);
    wxXmlDocument read;
    ASSERT_TRUE(read.Load(path));

    TurnToSecondTabWhileBusy turn(*frame);
    frame->ReadArchiveXml(read.GetRoot()->GetChildren());
    turn.Stop();
    ASSERT_TRUE(turn.turned);

    // The read tab shows its last series; the tab turned to still shows nothing of it.
    const Series& last = *List(0).series.back();
    const PanelMeasures& readMeasures = *frame->GetTab(0)->GetPanelMeasures();
    EXPECT_EQ(readMeasures.GetList()->GetItemCount(), last.GetMeasureCount());
    EXPECT_EQ(readMeasures.GetAverage()->GetValue(), last.AverageText());
    EXPECT_EQ(frame->GetTab(1)->GetPanelMeasures()->GetList()->GetItemCount(), 0);
    EXPECT_EQ(frame->GetCurrentPanelMeasures(), frame->GetTab(1)->GetPanelMeasures());
}

// Asks the frame to close the first time it lets events through while it is busy and the read has
// begun (ready): through its close box (the close that the window manager asks for) or through
// Exit.
class CloseWhileBusy : public wxTimer
{
public:
    CloseWhileBusy(MainFrame& frame, bool throughExit, std::function<bool()> ready)
        : frame(frame), throughExit(throughExit), ready(std::move(ready))
    {
        Start(1);
    }
    void Notify() override
    {
        if (asked || !frame.IsBusy() || !ready())
            return;
        asked = true;
        if (throughExit)
        {
            wxCommandEvent exit(wxEVT_MENU, MenuExit);
            frame.ProcessWindowEvent(exit);
        }
        else
            frame.Close();
    }

    bool asked = false;

private:
    MainFrame& frame;
    bool throughExit;
    std::function<bool()> ready;
};

// The close box (false) or Exit (true).
class CloseDuringRead : public DocumentCommandsTest, public testing::WithParamInterface<bool>
{
protected:
    // Opens the document that the file dialog gives; the frame is asked to close once ready, and
    // the test waits until the frame is gone or has asked its question.
    void OpenThenClose(const std::function<bool()>& ready)
    {
        CloseWhileBusy close(*frame, GetParam(), ready);
        Command(MenuOpen);
        EXPECT_TRUE(close.asked) << "the read ended before the close was asked for";
        EXPECT_TRUE(YieldUntil([this] { return !seen.message.empty() || FrameIsGone(); }));
    }

    bool FrameIsGone() const { return !wxTopLevelWindows.Find(frame); }

    // A fresh frame that has read a small file, before.xml, whole; the title names it.
    void RestartAfterOpeningBefore()
    {
        TearDown();
        SetUp();
        seen = MessageAnswer::Seen();
        const wxString before = InFolder("before.xml");
        WriteFile(before, ScriptsDocument);
        List(0).modified = false;
        wxTEST_DIALOG(Command(MenuOpen), ExpectFileDialog(before));
        ASSERT_EQ(frame->GetTitle(), "Kalvit: before");
    }

    MessageAnswer::Seen seen;
};

// A close asked for while the file is still read and checked, before the toolkit's tree is
// built: Open asks nothing and changes nothing, and the close asks its own question.
TEST_P(CloseDuringRead, ACloseDuringTheLoadWinsOverOpensQuestion)
{
    // Megabytes: the read of the bytes and the pass yield many times.
    std::string document = "<scripts>";
    for (int series = 1; series <= 200000; ++series)
        document += "<series number=\"1\" name=\"S\"/>";
    document += "</scripts>";
    const wxString path = InFolder("large.xml");
    WriteFile(path, document);

    for (int answer : {wxID_NO, wxID_YES})
    {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        RestartAfterOpeningBefore();
        List(0).modified = true;
        bool busy = true;
        wxTEST_DIALOG(OpenThenClose([] { return true; }), ExpectFileDialog(path),
                      AnswerNotingWork(answer, *frame, &seen, &busy));
        EXPECT_EQ(seen.message, "All not save data be lost. Continue?");
        EXPECT_FALSE(busy) << "Open asked its question";
        if (answer == wxID_YES)
        {
            EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
            continue;
        }
        ASSERT_FALSE(FrameIsGone());
        EXPECT_EQ(List(0).series.size(), 1u);
        EXPECT_EQ(List(0).series.at(0)->GetName(), "Read");
        EXPECT_EQ(frame->GetTitle(), "Kalvit: before");
    }
}

TEST_P(CloseDuringRead, AnArchiveReadEndsAndTheCloseAsksAboutTheModifiedTab)
{
    constexpr size_t SeriesInFile = 20000;
    std::string document = "<archive>";
    for (size_t series = 1; series <= SeriesInFile; ++series)
        document += ArchiveSeries(static_cast<int>(series), "S", 1, series);
    document += "</archive>";
    const wxString path = InFolder("large.xml");
    WriteFile(path, document);

    for (int answer : {wxID_NO, wxID_YES})
    {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        RestartAfterOpeningBefore();
        List(0).modified = false;
        List(1).modified = true;
        // Once the tab holds series of the large file.
        wxTEST_DIALOG(OpenThenClose(
                          [this] {
                              return !List(0).series.empty() &&
                                     List(0).series.front()->GetName() == "S";
                          }),
                      ExpectFileDialog(path), MessageAnswer(answer, &seen));
        EXPECT_EQ(seen.message, "All not save data be lost. Continue?");
        if (answer == wxID_YES)
        {
            EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
            continue;
        }
        // What was read stays, in the list and its rows; the title names no file.
        ASSERT_FALSE(FrameIsGone());
        EXPECT_FALSE(frame->IsBusy());
        EXPECT_GT(List(0).series.size(), 0u);
        EXPECT_LT(List(0).series.size(), SeriesInFile);
        EXPECT_EQ(frame->GetTab(0)->GetPanelSeries()->GetRowCount(),
                  static_cast<int>(List(0).series.size()));
        EXPECT_EQ(frame->GetTitle(), "Kalvit");
    }
}

TEST_P(CloseDuringRead, ATabsReadEndsAndTheFrameClosesWithoutAskingAboutTheTabsJustRead)
{
    constexpr int TabsInFile = 5000;
    std::string document = "<tabs>";
    for (int tab = 1; tab <= TabsInFile; ++tab)
        document += "<tab name=\"" + std::to_string(tab) + "\"><scripts>" +
                    ArchiveSeries(1, "S", 1, tab) + "</scripts></tab>";
    document += "</tabs>";
    const wxString path = InFolder("tabs.xml");
    WriteFile(path, document);
    List(0).modified = true;

    // The modified tab is asked about at the Open; the tabs read are not modified, and no other
    // question comes (an unexpected dialog fails the test).
    int tabsAtClose = 0;
    wxTEST_DIALOG(OpenThenClose(
                      [&]
                      {
                          tabsAtClose = frame->GetTabCount();
                          return tabsAtClose > 1;
                      }),
                  ExpectFileDialog(path),
                  ExpectMessage("All not save data be lost. Continue?", wxID_YES));
    EXPECT_LT(tabsAtClose, TabsInFile);
    EXPECT_TRUE(YieldUntil([this] { return FrameIsGone(); }));
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringRead, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Exit" : "CloseBox"; });

} // namespace
