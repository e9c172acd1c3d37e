#pragma once
// A full disk, as far as this process can tell: files it writes may not grow past a few bytes from
// now until the limit goes out of scope. Writes past it fail (EFBIG) instead of killing the process.
#include <csignal>
#include <sys/resource.h>

class DosyaBoyuSiniri {
public:
    explicit DosyaBoyuSiniri(rlim_t bayt)
    {
        getrlimit(RLIMIT_FSIZE, &eski_);
        eskiSinyal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit yeni = eski_;
        yeni.rlim_cur = bayt;
        setrlimit(RLIMIT_FSIZE, &yeni);
    }
    ~DosyaBoyuSiniri()
    {
        setrlimit(RLIMIT_FSIZE, &eski_);
        std::signal(SIGXFSZ, eskiSinyal_);
    }
    DosyaBoyuSiniri(const DosyaBoyuSiniri &) = delete;
    DosyaBoyuSiniri &operator=(const DosyaBoyuSiniri &) = delete;

    // The same limit for a child process, set between its fork and its exec.
    static void cocukta(rlim_t bayt)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = bayt;
        setrlimit(RLIMIT_FSIZE, &r);
    }

private:
    rlimit eski_{};
    void (*eskiSinyal_)(int) = nullptr;
};
