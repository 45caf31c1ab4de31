#pragma once

#include <memory>

#include <com/sun/star/connection/XConnection.hpp>
#include <cppuhelper/implbase1.hxx>

#include "documents/workbook/officepipe.h"

// The office's pipe as the connection that a UNO bridge speaks over. Closing it cuts the pipe,
// which the engine can also do from its watchdog while a call waits.
class PipeConnection : public cppu::WeakImplHelper1<com::sun::star::connection::XConnection>
{
public:
    explicit PipeConnection(std::shared_ptr<OfficePipe> pipe) : pipe(std::move(pipe)) {}

    sal_Int32 SAL_CALL read(com::sun::star::uno::Sequence<sal_Int8>& bytes,
                            sal_Int32 count) override;
    void SAL_CALL write(const com::sun::star::uno::Sequence<sal_Int8>& bytes) override;
    void SAL_CALL flush() override {}
    void SAL_CALL close() override { pipe->Cut(); }
    ::rtl::OUString SAL_CALL getDescription() override;

private:
    std::shared_ptr<OfficePipe> pipe;
};
