/*
 * Turns a numeric mixer result and the name of the failed call into the text carried by a
 * runtime_error. The constructor hands both to Message, which joins a category, the signed code, a
 * description and the call name; the two lookup helpers keep no state and answer unknown codes
 * with a fallback text.
 */
#include "volume/EMMError.h"

#include <array>

namespace {

const char* Category(uint32_t code)
{
    if (code >= 1 && code <= 20)
        return "System";
    if (code >= 1024 && code <= 1026)
        return "Mixer";
    return "Unknown";
}

const char* ErrorText(uint32_t code)
{
    static constexpr std::array<const char*, 20> systemTexts = {
        "Unspecified error",         "Device ID out of range",
        "Driver failed enable",      "Device already allocated",
        "Device handle is invalid",  "No device driver present",
        "Memory allocation error",   "Function isn't supported",
        "Error value out of range",  "Invalid flag passed",
        "Invalid parameter passed",  "Handle being used simultaneously on another thread (eg callback)",
        "Specified alias not found", "Bad registry database",
        "Registry key not found",    "Registry read error",
        "Registry write error",      "Registry delete error",
        "Registry value not found",  "Driver does not call DriverCallback",
    };
    static constexpr std::array<const char*, 3> mixerTexts = {
        "Invalid Mixer Line",
        "Invalid Mixer Control",
        "Invalid Mixer Value",
    };
    // The range check guards the subtraction: code 6 reads index 5, "No device driver present",
    // while code 0 falls through to the unknown text.
    if (code >= 1 && code <= 20)
        return systemTexts[code - 1];
    if (code >= 1024 && code <= 1026)
        return mixerTexts[code - 1024];
    return "Unknown error";
}

} // namespace

// Message is static, so it can run here before the base class is constructed.
EMMError::EMMError(uint32_t code, const std::string& function) : std::runtime_error(Message(code, function))
{}

std::string EMMError::Message(uint32_t code, const std::string& function)
{
    // "Multimedia %s Error %d - %s in %s"; the code prints as a signed number.
    return std::string("Multimedia ") + Category(code) + " Error " +
           std::to_string(static_cast<int32_t>(code)) + " - " + ErrorText(code) + " in " + function;
}
