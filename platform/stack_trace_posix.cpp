#include "platform/stack_trace.hpp"

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#ifdef CLI_PARSE_HAVE_LIBBACKTRACE
#include <backtrace.h>
#include <link.h>
#else
#include <execinfo.h>
#endif

namespace platform {
namespace {

using Frame = StackFrame;

std::string demangled(const char* name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string hexadecimal(std::uintptr_t address) {
    char text[2 + 2 * sizeof address + 1];
    std::snprintf(text, sizeof text, "0x%jx", static_cast<std::uintmax_t>(address));
    return text;
}

}  // namespace

std::string stack_trace_text(std::span<const StackFrame> frames) {
    std::string trace = "stack backtrace:\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        std::string number = std::to_string(i);
        trace += std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + ": ";
        trace += frame.function.empty() ? hexadecimal(frame.address) : frame.function;
        trace += '\n';
        if (!frame.file.empty()) {
            trace += "             at " + frame.file + ':' + std::to_string(frame.line) + '\n';
        }
    }
    return trace;
}

namespace {

#ifdef CLI_PARSE_HAVE_LIBBACKTRACE

void ignore_error(void*, const char*, int) {}

// True while this thread reads through the program's own reader, so that the library looks at
// the program alone and not at the shared libraries loaded beside it (see the wrapper below).
thread_local bool program_only = false;

class ProgramOnly {
public:
    ProgramOnly() { program_only = true; }
    ~ProgramOnly() { program_only = false; }
    ProgramOnly(const ProgramOnly&) = delete;
    ProgramOnly& operator=(const ProgramOnly&) = delete;
};

using LoadedObjectVisitor = int (*)(dl_phdr_info*, std::size_t, void*);

struct ProgramVisit {
    LoadedObjectVisitor visit;
    void* data;
};

// The program itself comes first and has an empty name.
int visit_program(dl_phdr_info* info, std::size_t size, void* data) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') return 0;
    const ProgramVisit& program = *static_cast<const ProgramVisit*>(data);
    return program.visit(info, size, program.data);
}

}  // namespace
}  // namespace platform

// The library reads the debug information of every loaded object when it first needs any,
// including the C library's detached debug files, far bigger than the program's own. Linked
// with --wrap=dl_iterate_phdr (see cmake/Backtrace.cmake), its listing of the loaded objects
// passes through here, and a thread reading through the program's own reader sees the program
// alone. Every other caller sees every object, as before.
extern "C" int __real_dl_iterate_phdr(platform::LoadedObjectVisitor visit, void* data);
extern "C" int __wrap_dl_iterate_phdr(platform::LoadedObjectVisitor visit, void* data) {
    if (!platform::program_only) return __real_dl_iterate_phdr(visit, data);
    platform::ProgramVisit program{visit, data};
    return __real_dl_iterate_phdr(platform::visit_program, &program);
}

namespace platform {
namespace {

// Each reader reads its objects' debug information on first use and keeps it for the rest of the
// process (the library has no call to free it). The program's own reader serves the frames of
// the program, which are nearly all a report shows; the reader of every object is made only for
// a frame shown outside the program.
backtrace_state* program_reader() {
    static backtrace_state* const state =
        ::backtrace_create_state(nullptr, /*threaded=*/1, ignore_error, nullptr);
    return state;
}

backtrace_state* every_object_reader() {
    static backtrace_state* const state =
        ::backtrace_create_state(nullptr, /*threaded=*/1, ignore_error, nullptr);
    return state;
}

struct AddressInObject {
    std::uintptr_t address;
    bool in_program = false;
};

int find_address(dl_phdr_info* info, std::size_t, void* data) {
    AddressInObject& found = *static_cast<AddressInObject*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && found.address - start < segment.p_memsz) {
            found.in_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
            return 1;
        }
    }
    return 0;
}

bool in_program(std::uintptr_t address) {
    AddressInObject found{address};
    __real_dl_iterate_phdr(find_address, &found);
    return found.in_program;
}

struct Resolving {
    backtrace_state* state;
    std::vector<Frame>* frames;
};

void take_symbol(void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
    if (symbol != nullptr) static_cast<Frame*>(data)->function = demangled(symbol);
}

// Called once per frame, and once more for each call inlined at that frame.
int take_frame(void* data, std::uintptr_t address, const char* file, int line, const char* function) {
    const Resolving& resolving = *static_cast<const Resolving*>(data);
    Frame frame{address, function != nullptr ? demangled(function) : std::string(),
                file != nullptr ? file : std::string(), line};
    // Without debug information the symbol table may still name the function.
    if (function == nullptr) {
        ::backtrace_syminfo(resolving.state, address, take_symbol, ignore_error, &frame);
    }
    resolving.frames->push_back(std::move(frame));
    return 0;
}

int take_address(void* data, std::uintptr_t address) {
    // The unwinder marks the end of the stack with an address of all ones.
    if (address != UINTPTR_MAX) static_cast<std::vector<std::uintptr_t>*>(data)->push_back(address);
    return 0;
}

// `skip`: frames of this file's own above the caller's; noinline keeps their count fixed. The
// addresses come first, from the unwinder alone; then each is resolved in turn, until `enough`.
[[gnu::noinline]] std::vector<Frame> current_frames(int skip, const FramesSuffice& enough) {
    std::vector<Frame> frames;
    backtrace_state* const program = program_reader();
    if (program == nullptr) return frames;
    std::vector<std::uintptr_t> addresses;
    ::backtrace_simple(program, skip + 1, take_address, ignore_error, &addresses);
    for (const std::uintptr_t address : addresses) {
        if (in_program(address)) {
            const ProgramOnly scope;
            Resolving resolving{program, &frames};
            ::backtrace_pcinfo(program, address, take_frame, ignore_error, &resolving);
        } else if (backtrace_state* every = every_object_reader()) {
            Resolving resolving{every, &frames};
            ::backtrace_pcinfo(every, address, take_frame, ignore_error, &resolving);
        }
        if (enough && enough(frames)) break;
    }
    return frames;
}

#else

[[gnu::noinline]] std::vector<Frame> current_frames(int skip, const FramesSuffice& enough) {
    void* addresses[64];
    const int count = ::backtrace(addresses, 64);
    std::vector<Frame> frames;
    for (int i = skip + 1; i < count && !(enough && enough(frames)); ++i)
        frames.push_back({reinterpret_cast<std::uintptr_t>(addresses[i]), {}, {}, 0});
    return frames;
}

#endif

}  // namespace

[[gnu::noinline]] std::vector<StackFrame> stack_frames(const FramesSuffice& enough) {
    return current_frames(1, enough);
}

[[gnu::noinline]] std::string stack_trace_text() {
    const std::vector<StackFrame> frames = current_frames(1, {});
    return stack_trace_text(frames);
}

}  // namespace platform
