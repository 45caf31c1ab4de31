/*
 * Tests the options dialog and the port names it offers. A fixture swaps in known global settings
 * and restores them afterwards. The tests check what the dialog shows, which typed addresses and
 * ports TakeChoice accepts, and what OfferedPortNames finds in a fake device tree. A wxExpectModal
 * specialization plays the operator, checking that the parameters command stores the choice only
 * on OK.
 */
#include "app/dialogs/dlgoptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <wx/xrc/xmlres.h>

#include "app/frame/mainframe.h"
#include "app/frame/menucommandid.h"
#include "app/settings/appsettings.h"
#include "app/settings/serialportnames.h"
#include "tests/windowtest/windowtest.h"

namespace
{

// Controls are found by their XRC names, so renaming one in the resource breaks these helpers.
wxComboBox* PortChoice(wxDialog* dialog)
{
    return XRCCTRL(*dialog, "ID_CH_SERIAL_PORT", wxComboBox);
}

wxTextCtrl* AddressText(wxDialog* dialog)
{
    return XRCCTRL(*dialog, "ID_TC_ADDRESS", wxTextCtrl);
}

const char* const AddressMessage =
    "Point address: enter three numbers from 0 to 255 separated by points, for example "
    "255.255.255";

class OptionsDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // A lowercase port and a short address let the tests see how the dialog normalizes both.
        saved = AppSettings;
        AppSettings.serialPort = "com3";
        AppSettings.address = {10, 2, 3};
    }
    void TearDown() override { AppSettings = saved; }

    // The struct keyword is needed because the global variable AppSettings hides the type of the
    // same name.
    struct AppSettings saved;
};

TEST_F(OptionsDialog, OffersTheHundredAndTwentyEightPortsAndShowsTheSettings)
{
    DlgOptions dialog(nullptr);
    wxComboBox* ports = PortChoice(&dialog);
    // Asserted first, so that GetString(127) is read only when that entry exists.
    ASSERT_GE(ports->GetCount(), 128u);
    EXPECT_EQ(ports->GetString(0), "COM1");
    EXPECT_EQ(ports->GetString(127), "COM128");
    EXPECT_EQ(ports->GetStringSelection(), "COM3");
    EXPECT_EQ(AddressText(&dialog)->GetValue(), "010.002.003");
}

// A device folder and a tty class folder as the system would show them.
class PortFolders : public testing::Test
{
protected:
    PortFolders()
    {
        for (const char* folder : {"dev", "dev/serial", "dev/serial/by-id", "tty", "tty/ttyS0",
                                   "tty/ttyS1", "tty/ttyS10"})
            mkdir((root.path() + "/" + folder).utf8_string().c_str(), 0755);
        // The ofstream temporaries create each empty file and close it at once.
        for (const char* device : {"dev/ttyUSB10", "dev/ttyUSB2", "dev/ttyACM0", "dev/ttyS0",
                                   "dev/ttyS1", "dev/ttyS10", "dev/tty0", "dev/ttyprintk"})
            std::ofstream((root.path() + "/" + device).utf8_string());
        // The link is relative: from dev/serial/by-id, ../../ttyUSB2 reaches dev/ttyUSB2.
        symlink(
            "../../ttyUSB2",
            (root.path() + "/dev/serial/by-id/usb-Adapter_1234-if00-port0").utf8_string().c_str());
        // A real UART behind ttyS0 and ttyS10, none behind ttyS1.
        std::ofstream((root.path() + "/tty/ttyS0/type").utf8_string()) << "4\n";
        std::ofstream((root.path() + "/tty/ttyS1/type").utf8_string()) << "0\n";
        std::ofstream((root.path() + "/tty/ttyS10/type").utf8_string()) << "4\n";
    }

    TempWorkingDirectory root;
};

TEST_F(PortFolders, TheComNamesComeFirstThenTheSerialLinesThatExist)
{
    const std::vector<wxString> names =
        OfferedPortNames(root.path() + "/dev", root.path() + "/tty");
    ASSERT_GE(names.size(), 128u);
    const std::vector<wxString> found(names.begin() + 128, names.end());
    const wxString dev = root.path() + "/dev/";
    // ttyUSB2 comes before ttyUSB10, so the order is numeric, not textual; tty0, ttyprintk and the
    // UART-less ttyS1 are left out.
    const std::vector<wxString> expected = {
        dev + "ttyUSB2", dev + "ttyUSB10",
        dev + "ttyACM0", dev + "serial/by-id/usb-Adapter_1234-if00-port0",
        dev + "ttyS0",   dev + "ttyS10"};
    EXPECT_EQ(found, expected);
    // Folders that do not exist leave only the COM names.
    EXPECT_EQ(OfferedPortNames(root.path() + "/none", root.path() + "/none").size(), 128u);
}

TEST_F(OptionsDialog, TakesThePortAndTheAddressInEitherForm)
{
    // Unpadded, padded and with a leading space, all three forms must give the same address.
    for (const char* typed : {"10.2.3", "010.002.003", " 10.2.3"})
    {
        SCOPED_TRACE(typed);
        DlgOptions dialog(nullptr);
        AddressText(&dialog)->SetValue(typed);
        ASSERT_TRUE(dialog.TakeChoice());
        EXPECT_EQ(dialog.GetAddress(), (delvo_nexil::Address{10, 2, 3}));
        // A stored "com3" is offered as COM3, which OK then stores.
        EXPECT_EQ(dialog.GetSerialPort(), "COM3");
    }
}

TEST_F(OptionsDialog, AnInvalidAddressIsNamedAndKeepsTheDialogOpenAndTheConfiguredAddress)
{
    // Empty input, too few parts, a part above 255, too many parts and letters.
    for (const char* typed : {"", "1.2", "256.0.0", "1.2.3.4", "a.b.c"})
    {
        SCOPED_TRACE(typed);
        DlgOptions dialog(nullptr);
        PortChoice(&dialog)->SetSelection(4);
        AddressText(&dialog)->SetValue(typed);
        bool taken = true;
        // The rejected choice must show the address message, answered with OK, and TakeChoice must
        // return false.
        wxTEST_DIALOG(taken = dialog.TakeChoice(), ExpectMessage(AddressMessage, wxID_OK));
        EXPECT_FALSE(taken);
        EXPECT_EQ(dialog.GetAddress(), AppSettings.address);
    }
}

TEST_F(OptionsDialog, AConfiguredPortThatIsNotOfferedStaysChosenAndATypedPathIsTaken)
{
    AppSettings.serialPort = "/dev/pts/7";
    DlgOptions dialog(nullptr);
    // A configured port outside the offered names still appears in the combo box as its text.
    EXPECT_EQ(PortChoice(&dialog)->GetValue(), "/dev/pts/7");
    ASSERT_TRUE(dialog.TakeChoice());
    EXPECT_EQ(dialog.GetSerialPort(), "/dev/pts/7");

    PortChoice(&dialog)->SetValue("/dev/ttyUSB3");
    ASSERT_TRUE(dialog.TakeChoice());
    EXPECT_EQ(dialog.GetSerialPort(), "/dev/ttyUSB3");
}

} // namespace

// The operator's answer to the options dialog: a port and an address typed, then OK or Cancel.
template <> class wxExpectModal<DlgOptions> : public wxExpectModalBase<DlgOptions>
{
public:
    // This is an explicit specialization of the toolkit's template, which is why it lies outside
    // the anonymous namespace; it holds the operator's port index, typed address and button.
    wxExpectModal(int port, const wxString& address, int result)
        : port(port), address(address), result(result)
    {
    }

protected:
    int OnInvoked(DlgOptions* dialog) const override
    {
        PortChoice(dialog)->SetSelection(port);
        AddressText(dialog)->SetValue(address);
        if (result == wxID_OK)
        {
            // The choice is taken only on OK; the result is then returned as the dialog's modal
            // return code.
            EXPECT_TRUE(dialog->TakeChoice());
        }
        return result;
    }

private:
    int port;
    wxString address;
    int result;
};

namespace
{

TEST_F(OptionsDialog, TheParametersCommandStoresTheChoiceOnlyOnOk)
{
    auto* frame = new MainFrame();
    wxCommandEvent parameters(wxEVT_MENU, MenuParameters);

    // Cancel after choosing index 7 and 1.2.3 must leave the fixture's settings untouched.
    wxTEST_DIALOG(frame->ProcessWindowEvent(parameters),
                  wxExpectModal<DlgOptions>(7, "1.2.3", wxID_CANCEL));
    EXPECT_EQ(AppSettings.serialPort, "com3");
    EXPECT_EQ(AppSettings.address, (delvo_nexil::Address{10, 2, 3}));

    wxTEST_DIALOG(frame->ProcessWindowEvent(parameters),
                  wxExpectModal<DlgOptions>(127, "001.002.003", wxID_OK));
    // Index 127 is COM128, and the padded 001.002.003 is stored as 1.2.3.
    EXPECT_EQ(AppSettings.serialPort, "COM128");
    EXPECT_EQ(AppSettings.address, (delvo_nexil::Address{1, 2, 3}));
    DestroyAndWait(frame);
}

} // namespace
