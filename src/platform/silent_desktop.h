#pragma once

#include "platform/desktop.h"

namespace kdr {

// A desktop that shows nothing, for running the tool's code without windows (kdr, benchmarks):
// every question is answered with "cancel", messages are dropped, nothing is started.
class SilentDesktop : public Desktop {
public:
    std::optional<std::string> PickFile(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void ShowMessage(const std::string&) override {}
    void ShowError(const std::string&) override {}
    bool StartProgram(const std::string&, const std::vector<std::string>&,
                      const std::string&) override {
        return false;
    }
    bool OpenUrl(const std::string&) override { return false; }
    SaveChoice AskSave(const std::string&) override { return SaveChoice::Cancel; }
    bool Confirm(const std::string&) override { return false; }
};

}  // namespace kdr
