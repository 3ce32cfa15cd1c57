#pragma once

#include <stdexcept>
#include <string>

// Raised when a text is not a frame number. The message names the text as it was collected,
// spaces included: "'12 ' is not a valid integer value".
class ConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
