#pragma once

#include <initializer_list>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <rtl/ustring.hxx>
#include <wx/string.h>

#include "documents/workbook/workbookkind.h"

// A workbook as the office sees it: where it lies, how it is loaded and in which kind it is
// stored. Each raises WorkbookFailure or the office's own exception.

// The file URL of path, made absolute.
rtl::OUString FileUrl(const wxString& path);

com::sun::star::beans::PropertyValue Property(const char* name,
                                              const com::sun::star::uno::Any& value);
com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>
Properties(std::initializer_list<com::sun::star::beans::PropertyValue> list);

// Loads a document without its window, which the program shows once it has written it. Its
// macros never run and its links are not updated, whatever it or the office's settings say: a
// workbook may come from anywhere. With a kind, the file is read in that kind and as itself
// (a template too, not as a new document made from it).
com::sun::star::uno::Reference<com::sun::star::lang::XComponent>
Load(const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>& desktop,
     const rtl::OUString& url, const WorkbookKind* kind);

// The properties that store a document in kind.
com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>
FilterOf(const WorkbookKind& kind);

// The kind of a workbook that the engine is to make at path.
const WorkbookKind& MadeKindOf(const wxString& path);

// Closes a document that is given up, whatever the office answers.
void CloseQuietly(const com::sun::star::uno::Reference<com::sun::star::uno::XInterface>& document);
