#pragma once

#include <stdexcept>

// A workbook operation that could not be carried out: the engine could not be reached, died, hung
// and was ended, or refused the operation, or no workbook was open. The text is for diagnosis;
// the operator is shown "Error open or create file".
class WorkbookFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The engine ended during the operation: it died, or it hung and was ended. A fresh one starts
// with the next open.
class EngineEnded : public WorkbookFailure
{
public:
    using WorkbookFailure::WorkbookFailure;
};
