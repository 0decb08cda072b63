// An environment variable set (or removed) for the life of an object and put back afterwards,
// for tests of what the program reads from HOME and the XDG variables.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

class EnvironmentVariable {
  public:
    // nullopt removes the variable.
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        set(value);
    }
    ~EnvironmentVariable() { set(previous); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    const char* name;
    std::optional<std::string> previous;
};
