#pragma once

namespace delvo_nexil
{
class Exception;
}

// "Error in data exchange! Reason is %s" with the failure's message, captioned "Error": the
// window code's report of every failed device operation.
void ShowDataExchangeError(const delvo_nexil::Exception& error);
