#pragma once

#include <cstdint>

#include <boost/any.hpp>
#include <wx/string.h>

#include "device/address.h"
#include "device/datatype.h"
#include "device/lsingle.h"

// One dynamic parameter of a point: the variable that holds it, its data type, its name and its
// value held by type (std::uint8_t for types 1 and 17, delvo_nexil::LSingle for 13, float for 25,
// wxString for 29, delvo_nexil::Address for 33).
class PointParam
{
public:
    PointParam() = default;
    PointParam(delvo_nexil::Variable number, std::uint32_t type, const wxString& name,
               const boost::any& value);

    delvo_nexil::Variable GetNumber() const { return number; }
    void SetNumber(delvo_nexil::Variable value) { number = value; }
    std::uint32_t GetType() const { return type; }
    void SetType(std::uint32_t value) { type = value; }
    wxString GetName() const { return name; }
    void SetName(const wxString& value) { name = value; }
    boost::any GetValue() const { return value; }
    void SetValue(const boost::any& newValue) { value = newValue; }

    // Sets the value from its text form by type; a text that does not convert gives a defined
    // value, and a type without a text form keeps its value. The value's own ValueToFullString
    // leaves it exactly as it is.
    void SetValueFromString(const wxString& text);
    // The value as text for display and export; raises code 2 for a type without a text form.
    wxString ValueToString(int precision) const;
    // The value as text at full precision; raises code 2 for a type without a text form.
    wxString ValueToFullString() const;

private:
    delvo_nexil::Variable number = 0;
    std::uint32_t type = delvo_nexil::TypeNone;
    wxString name;
    boost::any value;
};
