#include "device/pointparam.h"

#include <cwchar>

#include "device/address.h"
#include "device/exception.h"
#include "device/lsingle.h"
#include "device/numbertext.h"

using namespace delvo_nexil;

namespace
{

// The held value of the kind that the type prescribes; raises code 2 when it holds another.
template <typename T> const T& HeldValue(const boost::any& value)
{
    const T* held = boost::any_cast<T>(&value);
    if (held == nullptr)
        DELVO_NEXIL_THROW(UnsupportedDataFormat);
    return *held;
}

// The low 8 bits of the leading base-10 integer of text (0 when there is none).
std::uint8_t ByteFromText(const wxString& text)
{
    return static_cast<std::uint8_t>(std::wcstol(text.wc_str(), nullptr, 10));
}

float FloatFromText(const wxString& text)
{
    return static_cast<float>(std::wcstod(text.wc_str(), nullptr));
}

bool IsDecimal(std::uint32_t type)
{
    return type == TypeLSingle || type == TypeFloat;
}

double DecimalValue(std::uint32_t type, const boost::any& value)
{
    if (type == TypeLSingle)
        return UnpackLSingle(HeldValue<LSingle>(value).word);
    return HeldValue<float>(value);
}

wxString FullDecimalText(std::uint32_t type, const boost::any& value)
{
    return FormatNumber("%.32f", DecimalValue(type, value));
}

// The full text of a decimal value names it only in part: a float below about 1e-24 has lost its
// digits, and an LSingle may be held in another form than the one it packs to. The dialogs give
// that text back for a value that nobody changed, and the value must then stay as it was.
bool IsFullTextOfHeldDecimal(std::uint32_t type, const boost::any& value, const wxString& text)
{
    const bool held = (type == TypeLSingle && boost::any_cast<LSingle>(&value) != nullptr) ||
                      (type == TypeFloat && boost::any_cast<float>(&value) != nullptr);
    return held && text == FullDecimalText(type, value);
}

// The text of a value that has one form at every precision; raises code 2 for a type without a
// text form.
wxString ExactText(std::uint32_t type, const boost::any& value)
{
    switch (type)
    {
    case TypeByte:
    case TypeByteParam:
        return FormatNumber("%d", static_cast<int>(HeldValue<std::uint8_t>(value)));
    case TypeAddress:
    {
        const Address& address = HeldValue<Address>(value);
        return FormatNumber("%d.%d.%d", static_cast<int>(address.a), static_cast<int>(address.b),
                            static_cast<int>(address.c));
    }
    default:
        DELVO_NEXIL_THROW(UnsupportedDataFormat);
    }
}

} // namespace

PointParam::PointParam(Variable number, std::uint32_t type, const wxString& name,
                       const boost::any& value)
    : number(number), type(type), name(name), value(value)
{
}

void PointParam::SetValueFromString(const wxString& text)
{
    if (IsFullTextOfHeldDecimal(type, value, text))
        return;
    switch (type)
    {
    case TypeByte:
    case TypeByteParam:
        value = ByteFromText(text);
        break;
    case TypeLSingle:
    {
        const LSingle* held = boost::any_cast<LSingle>(&value);
        LSingle packed = held != nullptr ? *held : LSingle();
        PackLSingle(FloatFromText(text), packed.word);
        value = packed;
        break;
    }
    case TypeFloat:
        value = FloatFromText(text);
        break;
    case TypeText:
        value = text;
        break;
    case TypeAddress:
    {
        const Address* held = boost::any_cast<Address>(&value);
        Address address = held != nullptr ? *held : Address();
        if (ParseAddress(text, address))
            value = address;
        break;
    }
    default:
        break;
    }
}

wxString PointParam::ValueToString(int precision) const
{
    if (IsDecimal(type))
        return FormatNumber("%.*g", precision, DecimalValue(type, value));
    return ExactText(type, value);
}

wxString PointParam::ValueToFullString() const
{
    if (IsDecimal(type))
        return FullDecimalText(type, value);
    return ExactText(type, value);
}
