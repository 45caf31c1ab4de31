#include "app/dialogs/dlgoptions.h"

#include <wx/xrc/xmlres.h>

#include "app/frame/mainframe.h"
#include "app/frame/menucommandid.h"
#include "app/settings/appsettings.h"
#include "tests/windowtest/windowtest.h"

namespace
{

wxChoice* PortChoice(wxDialog* dialog)
{
    return static_cast<wxChoice*>(dialog->FindWindow(XRCID("ID_CH_SERIAL_PORT")));
}

wxTextCtrl* AddressText(wxDialog* dialog)
{
    return static_cast<wxTextCtrl*>(dialog->FindWindow(XRCID("ID_TC_ADDRESS")));
}

class OptionsDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        saved = AppSettings;
        AppSettings.serialPort = "com3";
        AppSettings.address = {10, 2, 3};
    }
    void TearDown() override { AppSettings = saved; }

    struct AppSettings saved;
};

TEST_F(OptionsDialog, OffersTheHundredAndTwentyEightPortsAndShowsTheSettings)
{
    DlgOptions dialog(nullptr);
    wxChoice* ports = PortChoice(&dialog);
    ASSERT_EQ(ports->GetCount(), 128u);
    EXPECT_EQ(ports->GetString(0), "COM1");
    EXPECT_EQ(ports->GetString(127), "COM128");
    EXPECT_EQ(ports->GetStringSelection(), "COM3");
    EXPECT_EQ(AddressText(&dialog)->GetValue(), "010.002.003");
}

TEST_F(OptionsDialog, TakesThePortAndTheAddressInEitherForm)
{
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

TEST_F(OptionsDialog, AnInvalidAddressKeepsTheDialogOpenAndTheConfiguredAddress)
{
    for (const char* typed : {"", "1.2", "256.0.0", "1.2.3.4", "a.b.c"})
    {
        SCOPED_TRACE(typed);
        DlgOptions dialog(nullptr);
        PortChoice(&dialog)->SetSelection(4);
        AddressText(&dialog)->SetValue(typed);
        EXPECT_FALSE(dialog.TakeChoice());
        EXPECT_EQ(dialog.GetAddress(), AppSettings.address);
    }
}

TEST_F(OptionsDialog, APortThatIsNotOfferedSelectsNothingAndIsTakenEmpty)
{
    AppSettings.serialPort = "ttyUSB0";
    DlgOptions dialog(nullptr);
    EXPECT_EQ(PortChoice(&dialog)->GetSelection(), wxNOT_FOUND);
    ASSERT_TRUE(dialog.TakeChoice());
    EXPECT_EQ(dialog.GetSerialPort(), "");
}

} // namespace

// The operator's answer to the options dialog: a port and an address typed, then OK or Cancel.
template <> class wxExpectModal<DlgOptions> : public wxExpectModalBase<DlgOptions>
{
public:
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

    wxTEST_DIALOG(frame->ProcessWindowEvent(parameters),
                  wxExpectModal<DlgOptions>(7, "1.2.3", wxID_CANCEL));
    EXPECT_EQ(AppSettings.serialPort, "com3");
    EXPECT_EQ(AppSettings.address, (delvo_nexil::Address{10, 2, 3}));

    wxTEST_DIALOG(frame->ProcessWindowEvent(parameters),
                  wxExpectModal<DlgOptions>(127, "001.002.003", wxID_OK));
    EXPECT_EQ(AppSettings.serialPort, "COM128");
    EXPECT_EQ(AppSettings.address, (delvo_nexil::Address{1, 2, 3}));
    DestroyAndWait(frame);
}

} // namespace
