// The command line of either program: the bytes are its arguments, split where a NUL stands, as
// the kernel hands them to main(); then the answer it would print.

#include "programoptions.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> words{"trimora"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (size > 0)
        words.push_back(word);
    std::vector<const char *> arguments;
    arguments.reserve(words.size());
    for (const std::string &w : words)
        arguments.push_back(w.c_str());

    using trimora::ProgramOptions;
    const ProgramOptions options(arguments);
    const ProgramOptions::Answer answer =
        options.answer({"trimora", "Noughts and crosses against the computer", "1.00"});
    // Every request but playing has something to say, where it belongs and with its status.
    switch (options.request()) {
    case ProgramOptions::Request::Play:
        require(answer.text.empty() && answer.status == 0);
        break;
    case ProgramOptions::Request::Help:
    case ProgramOptions::Request::Version:
        require(!answer.text.empty() && answer.status == 0 &&
                answer.stream == ProgramOptions::Answer::Stream::Out);
        break;
    case ProgramOptions::Request::Refused:
        require(!options.refusal().empty() && answer.status == ProgramOptions::badUsageStatus &&
                answer.stream == ProgramOptions::Answer::Stream::Err &&
                answer.text.find(options.refusal()) != std::string::npos);
        break;
    }
    return 0;
}
