#pragma once

#include "boardview.h"
#include "modul.h"

#include <array>
#include <string>
#include <vector>

// Records every call in order, with the board as it stood at that moment, so
// tests can check what the player saw and when.
class FakeBoardView : public trimora::BoardView
{
public:
    struct Call
    {
        enum Kind { Caption, Message } kind;
        int row = 0;
        int column = 0;
        std::string text;  // caption, or message text
        std::string title; // message only
        trimora::Modul stateThen;
        std::array<std::string, 9> captionsThen;
    };

    explicit FakeBoardView(const trimora::Modul &state) : state_(state) {}

    void setCaption(int row, int column, std::string_view caption) override
    {
        calls.push_back({Call::Caption, row, column, std::string(caption), {}, state_, captions});
        captions[index(row, column)] = caption;
    }

    void showMessage(std::string_view text, std::string_view title) override
    {
        calls.push_back(
            {Call::Message, 0, 0, std::string(text), std::string(title), state_, captions});
    }

    std::vector<Call> messages() const
    {
        std::vector<Call> result;
        for (const Call &call : calls)
            if (call.kind == Call::Message)
                result.push_back(call);
        return result;
    }

    static int index(int row, int column) { return trimora::cellIndex(row, column); }

    std::array<std::string, 9> captions;
    std::vector<Call> calls;

private:
    const trimora::Modul &state_;
};
