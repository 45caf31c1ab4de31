/*
 * Prepares workbooks for the office. It turns paths into file URLs and builds the property lists
 * that load and store take. It loads a hidden document with macros and link updates off and every
 * question answered by an abort. It also closes documents while swallowing the office's
 * exceptions. Load and FilterOf take the filter name from a WorkbookKind, which MadeKindOf picks
 * for workbooks that are to be created.
 */
#include "documents/workbook/unoworkbook.h"

#include <vector>

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>
#include <com/sun/star/task/XInteractionHandler.hpp>
#include <com/sun/star/task/XInteractionRequest.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/implbase1.hxx>
#include <osl/file.hxx>
#include <wx/filename.h>

#include "documents/workbook/unotext.h"
#include "documents/workbook/workbookfailure.h"

using namespace com::sun::star;
using ::rtl::OUString;

namespace
{

// Answers every question of the office with its abort, since no one may be asked: a workbook
// that another office holds then fails to load instead of waiting on a dialog.
class AbortingInteraction : public cppu::WeakImplHelper1<task::XInteractionHandler>
{
public:
    // Selects the first abort among the request's continuations; a request that offers no abort
    // gets no selection at all.
    void SAL_CALL handle(const uno::Reference<task::XInteractionRequest>& request) override
    {
        const uno::Sequence<uno::Reference<task::XInteractionContinuation>> continuations =
            request->getContinuations();
        for (sal_Int32 i = 0; i < continuations.getLength(); ++i)
        {
            uno::Reference<task::XInteractionAbort> abort(continuations[i], uno::UNO_QUERY);
            if (abort.is())
            {
                abort->select();
                return;
            }
        }
    }
};

} // namespace

OUString FileUrl(const wxString& path)
{
    wxFileName absolute(path);
    // MakeAbsolute resolves a relative path against the current working directory, because a file
    // URL has to be absolute.
    absolute.MakeAbsolute();
    OUString url;
    if (osl::FileBase::getFileURLFromSystemPath(ToUno(absolute.GetFullPath()), url) !=
        osl::FileBase::E_None)
        throw WorkbookFailure("no file URL for " + path.utf8_string());
    return url;
}

beans::PropertyValue Property(const char* name, const uno::Any& value)
{
    beans::PropertyValue property;
    property.Name = OUString::createFromAscii(name);
    property.Value = value;
    return property;
}

uno::Sequence<beans::PropertyValue> Properties(std::initializer_list<beans::PropertyValue> list)
{
    return uno::Sequence<beans::PropertyValue>(list.begin(), static_cast<sal_Int32>(list.size()));
}

uno::Reference<lang::XComponent> Load(const uno::Reference<frame::XDesktop2>& desktop,
                                      const OUString& url, const WorkbookKind* kind)
{
    // The Reference owns the new handler through its reference count.
    const uno::Reference<task::XInteractionHandler> handler(new AbortingInteraction);
    std::vector<beans::PropertyValue> properties{
        Property("Hidden", uno::Any(true)), Property("InteractionHandler", uno::Any(handler)),
        Property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
        Property("UpdateDocMode", uno::Any(document::UpdateDocMode::NO_UPDATE))};
    // Without a kind the office detects the format itself; with one, AsTemplate false opens a
    // template file as itself instead of as a new document.
    if (kind != nullptr)
    {
        properties.push_back(
            Property("FilterName", uno::Any(OUString::createFromAscii(kind->filter))));
        properties.push_back(Property("AsTemplate", uno::Any(false)));
    }
    // "_blank" loads the document into a new frame of its own.
    return desktop->loadComponentFromURL(
        url, "_blank", 0,
        uno::Sequence<beans::PropertyValue>(properties.data(),
                                            static_cast<sal_Int32>(properties.size())));
}

uno::Sequence<beans::PropertyValue> FilterOf(const WorkbookKind& kind)
{
    return Properties({Property("FilterName", uno::Any(OUString::createFromAscii(kind.filter)))});
}

const WorkbookKind& MadeKindOf(const wxString& path)
{
    const WorkbookKind* kind = WorkbookKindOf(path);
    // An unknown extension and a kind that is only opened (xlsm, fods, the templates) both fail
    // here.
    if (kind == nullptr || !kind->made)
        throw WorkbookFailure("no workbook is made as " + path.utf8_string());
    return *kind;
}

void CloseQuietly(const uno::Reference<uno::XInterface>& document)
{
    try
    {
        // close(true) hands ownership to the office when a listener vetoes; any exception, a
        // missing XCloseable included, is swallowed.
        uno::Reference<util::XCloseable>(document, uno::UNO_QUERY_THROW)->close(true);
    }
    catch (const uno::Exception&)
    {
    }
}
