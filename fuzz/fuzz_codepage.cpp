// The code pages on any bytes: the detection decides without a crash, decoding keeps every
// byte as a character, and a text encoded back reads as it was.

#include <cstdint>
#include <string>

#include "ini_reference.h"
#include "platform/codepage.h"

namespace {

using kdr::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)kdr::DetectCodePage(bytes);
    for (kdr::CodePage page : {kdr::CodePage::Windows1252, kdr::CodePage::Utf8,
                               kdr::CodePage::ShiftJis, kdr::CodePage::Gbk, kdr::CodePage::Big5}) {
        const std::u16string text = kdr::DecodeText(bytes, page);
        Check(text.size() <= bytes.size() * 2, "no byte decodes to more than two units", bytes);
        Check(bytes.empty() == text.empty(), "only no bytes decode to no text", bytes);
        if (const auto encoded = kdr::EncodeText(text, page))
            Check(kdr::DecodeText(*encoded, page) == text, "an encoded text reads back the same",
                  bytes);
        const std::string utf8 = kdr::DecodeToUtf8(bytes, page);
        Check(kdr::EncodeFromUtf8(utf8, kdr::CodePage::Utf8) == utf8,
              "the UTF-8 of a decoding is valid UTF-8", bytes);
    }
    Check(kdr::EncodeText(kdr::DecodeText(bytes, kdr::CodePage::Windows1252),
                          kdr::CodePage::Windows1252) == bytes,
          "every byte survives the Latin code page", bytes);
    return 0;
}
