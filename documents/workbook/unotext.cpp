/*
 * Converts text between wxString and the office's UTF-16 strings by way of UTF-8, passing lengths
 * rather than relying on terminators.
 */
#include "documents/workbook/unotext.h"

rtl::OUString ToUno(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return rtl::OUString(utf8.data(), static_cast<sal_Int32>(utf8.length()), RTL_TEXTENCODING_UTF8);
}

wxString FromUno(const rtl::OUString& text)
{
    const rtl::OString utf8 = rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return wxString::FromUTF8(utf8.getStr(), utf8.getLength());
}
