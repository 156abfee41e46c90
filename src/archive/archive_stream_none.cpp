#ifndef KDR_HAVE_LIBARCHIVE

#include "archive/archive_stream.h"

// The stand-in for builds without the archive library: every archive fails to open, with a
// reason that says why.
namespace kdr::archive {

struct Stream::Handle {};

bool Supported() {
    return false;
}

void PrepareProcess() {}

Stream::Stream() = default;
Stream::~Stream() = default;

bool Stream::Open(const std::filesystem::path&, std::string& error) {
    error = kNoArchiveSupport;
    return false;
}

bool Stream::OpenMemory(std::string_view, std::string& error) {
    error = kNoArchiveSupport;
    return false;
}

Stream::Step Stream::Next(Entry&, std::string& error) {
    error = kNoArchiveSupport;
    return Step::Error;
}

std::ptrdiff_t Stream::Read(void*, std::size_t, std::string& error) {
    error = kNoArchiveSupport;
    return -1;
}

}  // namespace kdr::archive

#endif
