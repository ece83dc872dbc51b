// The one exception type of the program: a failure carrying the message that
// the failure box shows.
#pragma once

#include <stdexcept>
#include <string>

namespace scrivelle {

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

} // namespace scrivelle
