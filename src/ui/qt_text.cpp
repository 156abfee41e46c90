/*
 * Converts between byte strings and QString. Engine texts go through Windows-1252, one byte to one
 * character; texts with a stated code page use the general decoder and encoder; file names follow
 * Qt's own file-name encoding.
 */
#include "ui/qt_text.h"

#include <QFile>

#include "platform/codepage.h"
#include "platform/shown_path.h"

namespace kdr {

QString ToQt(std::string_view bytes) {
    QString text;
    ToQt(bytes, text);
    return text;
}

void ToQt(std::string_view bytes, QString& text) {
    // One byte gives exactly one UTF-16 unit, so the final size is known and the writes below stay
    // inside it.
    text.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = text.data();
    for (char c : bytes)
        *out++ = QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
}

std::string FromQt(const QString& text) {
    // The size is passed along, so a null character inside the text does not cut it short.
    return EncodeCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<std::size_t>(text.size())));
}

QString ToQt(std::string_view bytes, CodePage page) {
    // Windows-1252 takes the direct loop and needs no intermediate string.
    if (page == CodePage::Windows1252)
        return ToQt(bytes);
    const std::u16string text = DecodeText(bytes, page);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> FromQt(const QString& text, CodePage page) {
    return EncodeText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())),
                      page);
}

QString ShownPathText(const std::string& path) {
#ifdef _WIN32
    return ToQt(ShownPath(path)).toLower();
#else
    return ToQt(ShownPath(path));
#endif
}

QString PathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace kdr
