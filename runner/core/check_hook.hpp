// Code of a check program's own around each check body, run on the worker that runs the check.
#pragma once

#include <cstddef>

namespace runner {

// The body of one check, as a hook is handed it: borrowed for the hook's call, never kept.
class CheckCall {
public:
    template <class Call>
    explicit CheckCall(Call& call)
        : target_(&call), invoke_([](void* target) { (*static_cast<Call*>(target))(); }) {}
    void operator()() const { invoke_(target_); }

private:
    void* target_;
    void (*invoke_)(void*);
};

// Handed to run_registry by a program that wants to do something around every body (record
// what it reaches, say). around() runs on the check's worker, inside the runner's catching: it
// calls `body` once and lets whatever the body raises pass, so that the check is judged as it
// would be without the hook (what must happen after the body, however it ends, belongs in a
// destructor). `position` is the check's place in the registry.
class CheckHook {
public:
    virtual void around(std::size_t position, CheckCall body) = 0;

protected:
    CheckHook() = default;
    ~CheckHook() = default;
    CheckHook(const CheckHook&) = default;
    CheckHook& operator=(const CheckHook&) = default;
};

}  // namespace runner
