// Typed and stored texts: the leading-number readers against the C library, addresses, the
// parameter values of every type and the packing of decimals. The first byte chooses the check,
// the rest is the text (or, for the packing, the float's four bytes).

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

#include "app/settings/leadingnumber.h"
#include "device/address.h"
#include "device/datatype.h"
#include "device/exception.h"
#include "device/littleendian.h"
#include "device/lsingle.h"
#include "device/numbertext.h"
#include "device/pointparam.h"
#include "fuzzsupport.h"
#include "samevalue.h"

using kalvit_fuzz::Require;
using namespace delvo_nexil;

namespace
{

locale_t CNumbers()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t());
    return c;
}

bool SameDouble(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

std::string Shown(const std::string& bytes)
{
    return "\"" + wxString::FromUTF8(bytes).utf8_string() + "\"";
}

// The C library's reading of the leading number, under the rule that the project's decimal
// readers follow: only a decimal number counts, so a hexadecimal form reads as its leading 0 and
// the names of infinity and NaN read as no number (0); a number beyond the double range (which
// the C library reads as infinity) reads as 0.
struct Decimal
{
    double value = 0;
    bool beyondDouble = false;
};

Decimal StrtodDecimal(const std::string& bytes)
{
    const char* text = bytes.c_str();
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const char* number = text + (*text == '+' || *text == '-' ? 1 : 0);
    const bool decimal = std::isdigit(static_cast<unsigned char>(number[0])) ||
                         (number[0] == '.' && std::isdigit(static_cast<unsigned char>(number[1])));
    if (!decimal)
        return {};
    if (number[0] == '0' && (number[1] == 'x' || number[1] == 'X'))
        return {*text == '-' ? -0.0 : 0.0, false};
    const double value = strtod_l(text, nullptr, CNumbers());
    if (std::isinf(value))
        return {0, true};
    return {value, false};
}

void CheckLeadingInteger(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    const long long read = strtoll_l(bytes.c_str(), nullptr, 10, CNumbers());
    const long long clamped =
        std::min<long long>(std::max<long long>(read, std::numeric_limits<std::int32_t>::min()),
                            std::numeric_limits<std::int32_t>::max());
    Require(LeadingInteger(text) == clamped,
            "LeadingInteger agrees with strtoll of " + Shown(bytes));
}

void CheckLeadingDecimal(const wxString& text)
{
    wxString pointed = text;
    pointed.Replace(",", ".");
    const std::string bytes = pointed.utf8_string();
    const Decimal expected = StrtodDecimal(bytes);
    Require(SameDouble(LeadingDecimal(text), expected.value),
            "LeadingDecimal agrees with strtod of " + Shown(bytes));
    const bool fits =
        !expected.beyondDouble && std::fabs(expected.value) <= std::numeric_limits<float>::max();
    Require(LeadingDecimalFitsFloat(text) == fits,
            "LeadingDecimalFitsFloat agrees with strtod of " + Shown(bytes));
}

void CheckLeadingDouble(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    Require(SameDouble(LeadingDouble(text), StrtodDecimal(bytes).value),
            "LeadingDouble agrees with strtod of " + Shown(bytes));
}

void CheckAddress(const wxString& text)
{
    const Address before{7, 8, 9};
    Address address = before;
    if (!ParseAddress(text, address))
    {
        Require(address == before, "a refused address text leaves the address");
        return;
    }
    for (const char* format : {"%d.%d.%d", "%03d.%03d.%03d"})
    {
        const wxString printed = FormatNumber(format, address.a, address.b, address.c);
        Address again{0, 0, 0};
        Require(ParseAddress(printed, again) && again == address,
                "an accepted address prints and parses back: " + printed.utf8_string());
    }
}

// Every packed value lies within half a mantissa step of the number it packs (after the clamp to
// 9.99e-31 .. 9.99e31), at the exponent it was packed with. Mantissa 1023 stands for scaled
// numbers up to 1024, the nearest packed value to them, so it may lie one step away; above 1024
// the number goes a decade up.
void CheckPacked(float x)
{
    std::uint32_t word = 0xA5C30000u | 0x1234u;
    PackLSingle(x, word);
    Require((word >> 16) == 0xA5C3u, "packing keeps the upper half of the word");
    if (!(x > 0))
    {
        Require((word & 0xFFFFu) == 0, "zero, negative and NaN pack as 0");
        return;
    }
    const double clamped = x >= 9.99e31f    ? double(9.99e31f)
                           : x <= 9.99e-31f ? double(9.99e-31f)
                                            : x;
    const int mantissa = static_cast<int>(word & 1023u);
    int exponent = static_cast<int>((word >> 10) & 63u);
    if (exponent > 31)
        exponent -= 64;
    const double step = std::pow(10.0, exponent - 2);
    const double bound = (mantissa == 1023 ? 1.0 : 0.5) * step + 1e-5 * clamped;
    Require(mantissa >= 102, "a packed mantissa is normalised");
    Require(std::fabs(mantissa * step - clamped) <= bound,
            "a packed value stays within half a mantissa step: " + std::to_string(clamped));
    Require(std::fabs(UnpackLSingle(word) - mantissa * step) <= 1e-6 * mantissa * step,
            "unpacking gives the packed value");
}

// A value set from any text has a full text that sets it to itself, and a text at the
// dialogs' precision; a text parameter has neither.
void CheckParamValues(const wxString& text)
{
    const struct
    {
        std::uint32_t type;
        boost::any initial;
    } kinds[] = {
        {TypeByte, std::uint8_t(3)},         {TypeByteParam, std::uint8_t(200)},
        {TypeLSingle, LSingle{0x7777FFE8u}}, {TypeFloat, 2.5f},
        {TypeText, wxString("x")},           {TypeAddress, Address{1, 2, 3}},
    };
    for (const auto& kind : kinds)
    {
        PointParam param(113, kind.type, "p", kind.initial);
        param.SetValueFromString(text);
        if (kind.type == TypeText)
        {
            Require(boost::any_cast<wxString>(param.GetValue()) == text, "a text is its value");
            bool raised = false;
            try
            {
                param.ValueToFullString();
            }
            catch (const Exception& e)
            {
                raised = e.GetCode() == UnsupportedDataFormat;
            }
            Require(raised, "a text parameter has no full text");
            continue;
        }
        param.ValueToString(3);
        const wxString full = param.ValueToFullString();
        PointParam again = param;
        again.SetValueFromString(full);
        Require(kalvit_fuzz::SameParamValue(kind.type, param.GetValue(), again.GetValue()),
                "type " + std::to_string(kind.type) +
                    " gives its value back through its full text " + full.utf8_string());
        if (kind.type == TypeLSingle)
            Require((boost::any_cast<LSingle>(param.GetValue()).word >> 16) == 0x7777u,
                    "a packed parameter keeps the upper half of its word");
        if (kind.type == TypeFloat)
            CheckPacked(boost::any_cast<float>(param.GetValue()));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kalvit_fuzz::StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t check = data[0] % 6;
    if (check == 5)
    {
        if (size >= 5)
            CheckPacked(LoadLittleEndianFloat(data + 1));
        return 0;
    }
    const wxString text = kalvit_fuzz::TextFromBytes(data + 1, size - 1);
    switch (check)
    {
    case 0:
        CheckLeadingInteger(text);
        break;
    case 1:
        CheckLeadingDecimal(text);
        break;
    case 2:
        CheckLeadingDouble(text);
        break;
    case 3:
        CheckAddress(text);
        break;
    default:
        CheckParamValues(text);
        break;
    }
    return 0;
}
