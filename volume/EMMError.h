#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// A failure reported by the system mixer: "Multimedia <category> Error <code> - <text> in <call>".
class EMMError : public std::runtime_error
{
public:
    EMMError(uint32_t code, const std::string& function);

    static std::string Message(uint32_t code, const std::string& function);
};
