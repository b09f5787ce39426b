#include "programoptions.h"

#include <algorithm>
#include <array>

namespace trimora {

namespace {

struct QtOption
{
    std::string_view name;
    bool takesValue;
};

// The options that QApplication and its platform plugins take out of the
// command line, with or without a value. -geometry, -title, -icon, -display,
// -name, -visual, -nograb and -dograb are the X11 plugin's; elsewhere Qt
// ignores them, and so they are never an error here either.
constexpr std::array qtOptions{
    QtOption{"-platform", true},
    QtOption{"-platformpluginpath", true},
    QtOption{"-platformtheme", true},
    QtOption{"-plugin", true},
    QtOption{"-qwindowgeometry", true},
    QtOption{"-geometry", true},
    QtOption{"-qwindowtitle", true},
    QtOption{"-title", true},
    QtOption{"-qwindowicon", true},
    QtOption{"-icon", true},
    QtOption{"-session", true},
    QtOption{"-display", true},
    QtOption{"-name", true},
    QtOption{"-visual", true},
    QtOption{"-style", true},
    QtOption{"-stylesheet", true},
    QtOption{"-reverse", false},
    QtOption{"-widgetcount", false},
    QtOption{"-testability", false},
    QtOption{"-nograb", false},
    QtOption{"-dograb", false},
};

// The help's examples of Qt's options name only those that mean something on this platform;
// -display is the X11 plugin's.
#ifdef _WIN32
constexpr std::string_view qtOptionExamples = "-platform NAME or -style STYLE";
#else
constexpr std::string_view qtOptionExamples = "-display DISPLAY, -platform NAME or -style STYLE";
#endif

// Qt's options that carry their value after '=' in the same argument.
constexpr std::array qtJoinedOptions{
    std::string_view{"-style="},
    std::string_view{"-stylesheet="},
    std::string_view{"-qmljsdebugger="},
};

const QtOption *findQtOption(std::string_view name)
{
    const auto found = std::find_if(qtOptions.begin(), qtOptions.end(),
                                    [name](const QtOption &option) { return option.name == name; });
    return found == qtOptions.end() ? nullptr : &*found;
}

bool isJoinedQtOption(std::string_view argument)
{
    return std::any_of(qtJoinedOptions.begin(), qtJoinedOptions.end(),
                       [argument](std::string_view prefix) {
                           return argument.size() > prefix.size() && argument.starts_with(prefix);
                       });
}

} // namespace

ProgramOptions::ProgramOptions(std::span<const char *const> arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The first of --help, --version or a fault decides, as in GNU tools.
        if (argument == "--help") {
            request_ = Request::Help;
            return;
        }
        if (argument == "--version") {
            request_ = Request::Version;
            return;
        }
        if (argument == "--") {
            // Options end here, and the programs take no other arguments.
            if (i + 1 < arguments.size())
                refuse("unexpected argument", arguments[i + 1]);
            return;
        }
        if (argument.size() < 2 || !argument.starts_with('-')) {
            refuse("unexpected argument", argument);
            return;
        }
        // Qt reads --name as -name.
        const std::string_view name = argument.starts_with("--") ? argument.substr(1) : argument;
        if (isJoinedQtOption(name))
            continue;
        const QtOption *option = findQtOption(name);
        if (option == nullptr) {
            refuse("unknown option", argument);
            return;
        }
        if (option->takesValue) {
            if (i + 1 == arguments.size()) {
                refuse("missing value for option", argument);
                return;
            }
            ++i;
        }
    }
}

void ProgramOptions::refuse(std::string_view why, std::string_view argument)
{
    request_ = Request::Refused;
    refusal_ = std::string(why) + " '" + std::string(argument) + "'";
}

ProgramOptions::Answer ProgramOptions::answer(const ProgramInfo &program) const
{
    const std::string name(program.name);
    switch (request_) {
    case Request::Help:
        return {"Usage: " + name + " [OPTION]...\n" + std::string(program.summary) + "\n\n" +
                    "  --help     show this help and exit\n"
                    "  --version  show the version and exit\n\n"
                    "Qt's own options, such as " +
                    std::string(qtOptionExamples) + ",\nare passed on to Qt.\n",
                Answer::Stream::Out, 0};
    case Request::Version:
        return {name + ' ' + std::string(program.version) + '\n', Answer::Stream::Out, 0};
    case Request::Refused:
        return {name + ": " + refusal_ + "\nTry '" + name + " --help'.\n", Answer::Stream::Err,
                badUsageStatus};
    case Request::Play:
        break;
    }
    return {};
}

} // namespace trimora
