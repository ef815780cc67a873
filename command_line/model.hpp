// The typed command model of `jay`: what a parsed command line is turned into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "arg_parser/error.hpp"

namespace arg_parser {
class Matches;
}

namespace command_line {

template <class T>
using Extracted = std::variant<T, arg_parser::Error>;

// The 14 subcommands of `jay live`, in declaration order.
namespace live {
struct Start {
    std::string id;
    std::optional<std::uint64_t> period;
};
struct Stop {
    std::optional<std::string> id;
    bool all = false;
};
struct List {};
struct Commune {
    std::optional<std::string> self_id;
};
struct PulseWait {
    std::uint64_t seconds = 0;
};
struct ListPsyches {};
struct ContextSave {
    std::string self_id;
    std::vector<std::string> summary;
};
struct PsycheDownload {
    std::optional<std::string> self_id;
};
struct ClearPsyche {
    std::optional<std::string> self_id;
};
struct Revive {
    std::string id;
    std::optional<std::uint64_t> period;
};
struct BootSpine {
    std::string id;
};
struct TimedPulse {
    std::string self_id;
    std::string time_spec;
    std::vector<std::string> message;
};
struct Signoff {
    std::string id;
    std::optional<std::string> has_psyche;
    std::optional<std::string> message;
};
struct AmendSignoff {
    std::string self_id;
    std::vector<std::string> message;
};
}  // namespace live

struct LiveCommands {
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait, live::ListPsyches,
                 live::ContextSave, live::PsycheDownload, live::ClearPsyche, live::Revive, live::BootSpine,
                 live::TimedPulse, live::Signoff, live::AmendSignoff>
        value;

    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value);
    }

    // `results` are those of the `live` command; the nested subcommand is taken out of them.
    static Extracted<LiveCommands> from_parse_results(arg_parser::Matches& results);
};

// The 27 top-level subcommands, in declaration order.
namespace commands {
struct Setup {
    std::string id;
    std::string mode;
};
struct Poll {
    std::string id;
    std::string mode;
    bool setup = false;
    bool live = false;
    bool psyche = false;
    std::uint64_t timeout = 0;
    std::optional<std::string> session_id;
    std::optional<std::uint64_t> pulse_interval;
};
struct Send {
    std::string target;
    std::optional<std::string> from;
    std::optional<std::string> reply_to;
    bool deferred = false;
};
struct Ring {
    std::string target;
    std::optional<std::string> from;
};
struct List {
    bool online = false;
};
struct Whoami {};
struct Stop {
    std::optional<std::string> id;
    bool all = false;
};
struct CleanupSession {
    std::optional<std::string> session_id;
};
struct GsdSetup {};
struct Reboot {
    std::optional<std::string> id;
};
struct Signoff {
    std::string id;
    std::optional<std::string> has_psyche;
};
struct Stash {
    std::string id;
    std::optional<std::string> has_psyche;
};
struct Reply {
    std::string sender;
    std::optional<std::string> my_id;
};
struct SessionResume {};
struct PluginSessionStart {};
struct Live {
    LiveCommands command;
};
struct HookSubagentStart {};
struct HookSubagentStop {};
struct ListWorking {
    std::optional<std::string> self_id;
};
struct PsycheWrapper {
    std::string self_id;
    std::uint64_t period = 0;
    std::uint32_t gen = 0;
    std::string session_name;
};
struct SpineWrapper {
    std::string spine_id;
    std::string touch_id;
};
struct TouchWrapper {
    std::string spine_id;
    std::string touch_id;
};
struct HookCheck {};
struct HookIdle {};
struct HookPrompt {};
struct Doctor {
    bool fix = false;
};
struct EchoCommune {
    std::string session_uuid;
    std::string self_id;
    std::string psyche_id;
};
}  // namespace commands

struct Commands {
    using Variant = std::variant<
        commands::Setup, commands::Poll, commands::Send, commands::Ring, commands::List, commands::Whoami,
        commands::Stop, commands::CleanupSession, commands::GsdSetup, commands::Reboot, commands::Signoff,
        commands::Stash, commands::Reply, commands::SessionResume, commands::PluginSessionStart,
        commands::Live, commands::HookSubagentStart, commands::HookSubagentStop, commands::ListWorking,
        commands::PsycheWrapper, commands::SpineWrapper, commands::TouchWrapper, commands::HookCheck,
        commands::HookIdle, commands::HookPrompt, commands::Doctor, commands::EchoCommune>;
    Variant value;

    // From any one of the subcommands, as `Commands{commands::Setup{...}}`. Nothing else converts,
    // so that `std::optional<Commands>` and variants holding it keep their own constructors.
    template <class V>
    requires(!std::is_same_v<std::remove_cvref_t<V>, Commands> && std::is_constructible_v<Variant, V>)
        Commands(V command)
        : value(std::move(command)) {}
    // Copying, moving and destroying a 27-way variant is a lot of code: compiled once, in model.cpp,
    // not in every file that passes a command around.
    Commands(const Commands& other);
    Commands(Commands&& other) noexcept;
    Commands& operator=(const Commands& other);
    Commands& operator=(Commands&& other) noexcept;
    ~Commands();

    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value);
    }

    // True exactly for the 27 primary subcommand names (aliases are not names).
    static bool knows_name(std::string_view name);
    // `results` are those of the command owning the subcommand (the root's, at the top level).
    static Extracted<Commands> from_parse_results(arg_parser::Matches& results);
};

struct Cli {
    std::optional<Commands> command;

    static Extracted<Cli> from_parse_results(arg_parser::Matches& results);
};

}  // namespace command_line
