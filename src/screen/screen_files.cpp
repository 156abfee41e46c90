/*
 * Finds the font and sprite files a screenpack names, after `DefValue` has processed the written
 * value.
 */
#include "screen/screen_files.h"

#include "deffile/def_value.h"

namespace kdr::screen {

FoundFile FindScreenFont(const std::string& mugenPath, const std::string& motifFolder,
                         std::string_view value) {
    const std::string name = DefValue(value);
    if (name.empty())
        return {};
    FoundFile first;
    // The order decides which of several matches wins: the motif's folder comes first. Names are
    // joined without a separator, so both given folders must end in one.
    for (const std::string& folder :
         {motifFolder, mugenPath, mugenPath + "data/", mugenPath + "font/"}) {
        FoundFile found = FindFile(folder + name);
        if (found.Exists())
            return found;
        if (first.path.empty())
            first = found;
    }
    // Nothing exists: the result is the first candidate that had a path.
    return first;
}

FoundFile FindScreenSprites(const std::string& mugenPath, const std::string& motifFolder,
                            std::string_view value) {
    return FindMotifFile(mugenPath, motifFolder, DefValue(value));
}

}  // namespace kdr::screen
