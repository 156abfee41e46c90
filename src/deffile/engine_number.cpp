#include "deffile/engine_number.h"

#include <vector>

#include "deffile/def_value.h"
#include "deffile/numbers.h"
#include "platform/error.h"

namespace kdr {

namespace {

bool IsList(NumberKind kind) {
    return kind == NumberKind::Integers || kind == NumberKind::Decimals;
}

bool IsDecimal(NumberKind kind) {
    return kind == NumberKind::Decimal || kind == NumberKind::Decimals;
}

std::vector<std::string_view> Parts(std::string_view value, NumberKind kind) {
    if (!IsList(kind))
        return {value};
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t comma = value.find(',', from);
        parts.push_back(value.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (comma == std::string_view::npos)
            return parts;
        from = comma + 1;
    }
}

bool PartReads(std::string_view part, NumberKind kind) {
    const std::string text(TrimView(part));
    return IsDecimal(kind) ? TryStrToFloat(text).has_value() : TryStrToInt(text).has_value();
}

// A beginning of a number that typing can finish: "-", "+", "." (decimals), "1." , "1e".
bool PartMayBecome(std::string_view part, NumberKind kind) {
    const std::string text(TrimView(part));
    if (text.empty() || text == "-" || text == "+")
        return true;
    if (PartReads(text, kind))
        return true;
    return IsDecimal(kind) &&
           (text == "." || text == "-." || text == "+." || TryStrToFloat(text + "0").has_value());
}

}  // namespace

bool ReadsAsNumber(std::string_view value, NumberKind kind) {
    if (kind == NumberKind::None || TrimView(value).empty())
        return true;
    for (std::string_view part : Parts(value, kind)) {
        if (!PartReads(part, kind))
            return false;
    }
    return true;
}

bool MayBecomeNumber(std::string_view value, NumberKind kind) {
    if (kind == NumberKind::None)
        return true;
    for (std::string_view part : Parts(value, kind)) {
        if (!PartMayBecome(part, kind))
            return false;
    }
    return true;
}

void RequireNumber(const std::string& value, NumberKind kind) {
    if (ReadsAsNumber(value, kind))
        return;
    throw Error("'" + value + "' is not a valid " +
                (IsDecimal(kind) ? "floating point" : "integer") + " value");
}

}  // namespace kdr
