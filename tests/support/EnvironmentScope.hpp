// Sets one variable of the process environment for as long as the scope lives and puts the old value (or
// its absence) back when the scope ends, however the test ends: an assertion that returns early included.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::test {

class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvironmentScope() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace engine::test
