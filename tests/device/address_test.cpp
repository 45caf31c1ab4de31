/*
 * Checks that ParseAddress reads a dotted three-part text into an Address and reports success. On
 * any refusal it leaves its target untouched. A default Address is 255.255.255, and OwnAddress is
 * 1.1.1.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "device/address.h"

using delvo_nexil::Address;

namespace
{

struct AddressCase
{
    const char* text;
    bool parses;
    Address expected;
};

// Lets a failing case show its quoted text in the test output.
void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << "\"" << c.text << "\"";
}

class ParseAddressTexts : public testing::TestWithParam<AddressCase>
{
};

TEST_P(ParseAddressTexts, SetsTheAddressOnlyOnSuccess)
{
    const AddressCase& c = GetParam();
    // Starts from 9.8.7, which no case expects, so any write on a refused text shows up.
    Address address{9, 8, 7};
    EXPECT_EQ(ParseAddress(c.text, address), c.parses) << c.text;
    const Address expected = c.parses ? c.expected : Address{9, 8, 7};
    EXPECT_EQ(address, expected) << c.text;
}

// Accepted are leading zeros, 255 and 0 in each part, a leading space and a plus sign. Refused are
// 256, four digits, empty, missing or extra parts, letters, a minus sign, trailing junk and a
// trailing space.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAddressTexts,
    testing::Values(AddressCase{"1.2.3", true, {1, 2, 3}},
                    AddressCase{"001.002.003", true, {1, 2, 3}},
                    AddressCase{"255.255.255", true, {255, 255, 255}},
                    AddressCase{"0.0.0", true, {0, 0, 0}}, AddressCase{" 1.+2.3", true, {1, 2, 3}},
                    AddressCase{"256.0.0", false, {}}, AddressCase{"1..3", false, {}},
                    AddressCase{"1.2.", false, {}}, AddressCase{"1.2.3.4", false, {}},
                    AddressCase{"1234.5.6", false, {}}, AddressCase{"a.b.c", false, {}},
                    AddressCase{"", false, {}}, AddressCase{"1.2", false, {}},
                    AddressCase{"-1.2.3", false, {}}, AddressCase{"1x.2.3", false, {}},
                    AddressCase{"1.2.3 ", false, {}}));

TEST(ParseAddress, RefusesAPartWithANulInside)
{
    // Each text holds a NUL character that a C string would end at.
    const std::wstring texts[] = {std::wstring(L"61\0.0.1", 7), std::wstring(L"1.2\0.3", 6),
                                  std::wstring(L"1.2.3\0", 6), std::wstring(L"1.\0002.3", 6),
                                  std::wstring(L"\0.1.2", 5)};
    for (const std::wstring& text : texts)
    {
        Address address{9, 8, 7};
        EXPECT_FALSE(ParseAddress(wxString(text), address)) << text.size();
        EXPECT_EQ(address, (Address{9, 8, 7}));
    }
}

TEST(Address, DefaultsToTheBroadcastAddress)
{
    EXPECT_EQ(Address(), (Address{255, 255, 255}));
    EXPECT_EQ(delvo_nexil::OwnAddress, (Address{1, 1, 1}));
}

} // namespace
