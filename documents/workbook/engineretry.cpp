/*
 * Runs a piece of work once more when the spreadsheet engine ends during it, unless the work had
 * already marked itself committed.
 */
#include "documents/workbook/engineretry.h"

#include "documents/workbook/workbookfailure.h"

void RunAgainAfterEngineEnd(const std::function<void(bool& committed)>& work)
{
    bool committed = false;
    try
    {
        work(committed);
    }
    catch (const EngineEnded&)
    {
        // A second EngineEnded, from the run below, is not caught here and leaves the function.
        if (committed)
            throw;
        work(committed);
    }
}
