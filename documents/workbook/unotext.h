#pragma once

#include <rtl/ustring.hxx>
#include <wx/string.h>

// Texts between the program and the office, which holds them as UTF-16.
rtl::OUString ToUno(const wxString& text);
wxString FromUno(const rtl::OUString& text);
