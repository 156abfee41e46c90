/*
 * Wraps libarchive's pull reader as a Stream, and is compiled only with KDR_HAVE_LIBARCHIVE. An
 * open creates the reader, Next then steps from header to header, and Read takes the data of the
 * entry Next last gave. All of them share the one reader in the handle, so the order of calls
 * decides what is read. Failures come back as a result with a text, not as exceptions.
 */
#ifdef KDR_HAVE_LIBARCHIVE

#include "archive/archive_stream.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>

namespace kdr::archive {

// `a` is null until an open has made a reader; Next and Read test for that and answer "not open".
struct Stream::Handle {
    struct archive* a = nullptr;
};

namespace {

std::string ErrorOf(struct archive* a, const char* fallback) {
    const char* text = archive_error_string(a);
    return text != nullptr && *text != '\0' ? text : fallback;
}

// A reader of every format, or of the one the file's name says: asking every format to bid on
// each file costs more than reading a small zip, and a character collection opens hundreds.
struct archive* NewReader(const std::filesystem::path& file = {}) {
    struct archive* a = archive_read_new();
    if (a == nullptr)
        return a;
    std::string extension = file.extension().string();
    // Only ASCII letters are lowered, whatever the locale: "PACK.ZIP" gives ".zip".
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == ".zip") {
        archive_read_support_format_zip(a);
    } else if (extension == ".7z") {
        archive_read_support_format_7zip(a);
    } else if (extension == ".rar") {
        archive_read_support_format_rar(a);
        archive_read_support_format_rar5(a);
    } else {
        // Also the way for data from memory, which has no name to go by. The filters add outer
        // compression, such as the gzip around a tar.
        archive_read_support_filter_all(a);
        archive_read_support_format_all(a);
    }
    return a;
}

}  // namespace

bool Supported() {
    return true;
}

// Changes the environment, so it belongs before other threads start. A TZ that is already set
// stays. With glibc, an unset TZ makes local time conversions look at /etc/localtime again and
// again; naming the file avoids that.
void PrepareProcess() {
#ifndef _WIN32
    if (std::getenv("TZ") == nullptr)
        setenv("TZ", ":/etc/localtime", 0);
#endif
}

Stream::Stream() = default;

Stream::~Stream() {
    // The reader may be null here if its creation failed; archive_read_free accepts that. It also
    // closes an open archive.
    if (m_handle != nullptr) {
        archive_read_free(m_handle->a);
        delete m_handle;
    }
}

bool Stream::Open(const std::filesystem::path& file, std::string& error) {
    if (m_handle == nullptr)
        m_handle = new Handle;
    m_handle->a = NewReader(file);
    if (m_handle->a == nullptr) {
        error = "out of memory";
        return false;
    }
#ifdef _WIN32
    const int r = archive_read_open_filename_w(m_handle->a, file.c_str(), 64 * 1024);
#else
    const int r = archive_read_open_filename(m_handle->a, file.c_str(), 64 * 1024);
#endif
    // A warning counts as a failure too. The reader stays in the handle, and the destructor frees
    // it.
    if (r != ARCHIVE_OK) {
        error = ErrorOf(m_handle->a, "cannot be opened");
        return false;
    }
    return true;
}

bool Stream::OpenMemory(std::string_view bytes, std::string& error) {
    if (m_handle == nullptr)
        m_handle = new Handle;
    m_handle->a = NewReader();
    if (m_handle->a == nullptr) {
        error = "out of memory";
        return false;
    }
    // libarchive reads from the caller's buffer without copying it, so `bytes` must outlive the
    // reading.
    if (archive_read_open_memory(m_handle->a, bytes.data(), bytes.size()) != ARCHIVE_OK) {
        error = ErrorOf(m_handle->a, "not an archive");
        return false;
    }
    return true;
}

Stream::Step Stream::Next(Entry& entry, std::string& error) {
    if (m_handle == nullptr || m_handle->a == nullptr) {
        error = "not open";
        return Step::Error;
    }
    struct archive_entry* e = nullptr;
    const int r = archive_read_next_header(m_handle->a, &e);
    if (r == ARCHIVE_EOF)
        return Step::End;
    // After a warning the header is still usable, so the entry is kept; any other code ends the
    // walk.
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
        error = ErrorOf(m_handle->a, "damaged archive");
        return Step::Error;
    }
    const char* name = archive_entry_pathname(e);
    entry.name = name != nullptr ? name : "";
    if (entry.name.empty()) {
        // Names that the locale cannot convert come only as wide or UTF-8 text.
        const char* utf8 = archive_entry_pathname_utf8(e);
        entry.name = utf8 != nullptr ? utf8 : "";
    }
    const mode_t type = archive_entry_filetype(e);
    // Links are tested first, because a hard link can carry the type of a regular file. An entry
    // with no type recorded (0) counts as a file.
    if (archive_entry_hardlink(e) != nullptr || archive_entry_symlink(e) != nullptr ||
        type == AE_IFLNK)
        entry.type = EntryType::Link;
    else if (type == AE_IFDIR)
        entry.type = EntryType::Folder;
    else if (type == AE_IFREG || type == 0)
        entry.type = EntryType::File;
    else
        entry.type = EntryType::Other;
    entry.sizeKnown = archive_entry_size_is_set(e) != 0;
    const la_int64_t size = archive_entry_size(e);
    // An unset or negative size becomes 0, which keeps the cast from turning -1 into a huge
    // number; sizeKnown tells an unset size from a real 0.
    entry.size = entry.sizeKnown && size > 0 ? static_cast<std::uint64_t>(size) : 0;
    return Step::Entry;
}

std::ptrdiff_t Stream::Read(void* out, std::size_t n, std::string& error) {
    if (m_handle == nullptr || m_handle->a == nullptr) {
        error = "not open";
        return -1;
    }
    const la_ssize_t r = archive_read_data(m_handle->a, out, n);
    // Any negative code, a warning included, becomes -1. Zero is the end of this entry's data, and
    // a positive count may be less than `n`.
    if (r < 0) {
        error = ErrorOf(m_handle->a, "damaged archive");
        return -1;
    }
    return static_cast<std::ptrdiff_t>(r);
}

}  // namespace kdr::archive

#endif
