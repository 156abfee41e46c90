#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace kdr::test {

// A desktop that shows nothing: it records every call and answers the file dialog from a
// script (a cancel once the script is used up).
class FakeDesktop : public Desktop {
public:
    struct Pick {
        std::string title, filter, startFolder;
    };
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingFolder;
    };

    std::deque<std::optional<std::string>> pickAnswers;
    // The answers to the save question, in turn; Discard once they are used up.
    std::deque<SaveChoice> saveAnswers;
    // The answers to the questions before a file is replaced, in turn; Yes once they are used
    // up.
    std::deque<bool> confirmAnswers;
    bool startSucceeds = true;

    std::vector<Pick> picks;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
    std::vector<Start> starts;
    std::vector<std::string> urls;
    std::vector<std::string> saveQuestions;
    std::vector<std::string> confirmQuestions;

    std::optional<std::string> PickFile(const std::string& title, const std::string& filter,
                                        const std::string& startFolder) override {
        picks.push_back({title, filter, startFolder});
        if (pickAnswers.empty())
            return std::nullopt;
        auto answer = pickAnswers.front();
        pickAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) override {
        starts.push_back({program, arguments, workingFolder});
        return startSucceeds;
    }
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    SaveChoice AskSave(const std::string& text) override {
        saveQuestions.push_back(text);
        if (saveAnswers.empty())
            return SaveChoice::Discard;
        const SaveChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    bool Confirm(const std::string& text) override {
        confirmQuestions.push_back(text);
        if (confirmAnswers.empty())
            return true;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
};

}  // namespace kdr::test
