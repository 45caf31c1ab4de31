#include "documents/workbook/pipeconnection.h"

#include <com/sun/star/io/IOException.hpp>

using namespace com::sun::star;

sal_Int32 PipeConnection::read(uno::Sequence<sal_Int8>& bytes, sal_Int32 count)
{
    if (count < 0)
        throw io::IOException("a negative count to read");
    bytes.realloc(count);
    const std::size_t read = pipe->Read(bytes.getArray(), static_cast<std::size_t>(count));
    // Fewer bytes than asked for end the bridge: the office has gone or the pipe was cut.
    if (read < static_cast<std::size_t>(count))
        bytes.realloc(static_cast<sal_Int32>(read));
    return static_cast<sal_Int32>(read);
}

void PipeConnection::write(const uno::Sequence<sal_Int8>& bytes)
{
    if (!pipe->Write(bytes.getConstArray(), static_cast<std::size_t>(bytes.getLength())))
        throw io::IOException("the office's pipe is closed");
}

::rtl::OUString PipeConnection::getDescription()
{
    return "kalvit office pipe";
}
