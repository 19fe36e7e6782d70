#pragma once

#include <sys/resource.h>
#include <csignal>

namespace TestSupport {

// While alive, no file this process writes grows past `bytes`, as on a full disk: a write beyond
// fails (EFBIG) instead of raising SIGXFSZ. Works for root too, whom folder permissions do not
// stop. Files that exist keep their contents.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

}  // namespace TestSupport
