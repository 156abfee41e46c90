#pragma once

#include <string>

namespace kdr {

// The tool's own options, stored in [KDR] of kdr.ini, each field spelled as its key.
struct Options {
    bool AutoClose = false;  // Play minimises the window first and ends the tool after the start
    bool AutoSave = true;    // stored and restored only
    bool Backup = true;      // the readers make the backups of the engine files
    bool ExtraInfo = false;  // the add dialog also reads a character's Extra Info
    // The language of the windows ([KDR] Language): "original", "en" or "es".
    std::string Language = "original";
    // The web pages of the options window's two link labels ([KDR] Link1 and Link2, read
    // only); a link without an address is hidden.
    std::string Link1;
    std::string Link2;
};

// Only http and https addresses are opened in the browser.
bool IsWebAddress(const std::string& url);

// The backup file of each engine file, as the readers last worked it out.
struct Backups {
    std::string mugen;
    std::string select;
    std::string system;
    std::string fight;
};

}  // namespace kdr
