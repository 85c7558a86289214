/*
 * Routes SIGTERM, SIGHUP and SIGINT into the Qt event loop through a nonblocking socket pair. The
 * signal handler writes one byte per signal into one end. A QSocketNotifier on the other end reads
 * those bytes and calls the stored handler once for each. install first undoes any earlier
 * installation and saves the prior dispositions; uninstall restores them and closes both ends.
 */
#include "platform/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace endsignals {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The signal handler may do almost nothing: it writes the signal's number
// into one end of a socket pair, whose other end the event loop watches.
int g_pipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;
std::function<void(int)> g_handler;
// One saved disposition per entry of kSignals, in the same order, so uninstall restores each
// signal's own.
struct sigaction g_before[3];

extern "C" void onSignal(int sig) {
    // errno is restored so the interrupted code never sees write's result; on a full socket the
    // nonblocking write fails and that signal is dropped.
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &b, 1);
    errno = saved;
}

}  // namespace

void install(std::function<void(int)> handler) {
    uninstall();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_handler = std::move(handler);
    g_notifier = std::make_unique<QSocketNotifier>(g_pipe[1], QSocketNotifier::Read);
    QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] {
        unsigned char got[16];
        const ssize_t n = ::read(g_pipe[1], got, sizeof got);
        for (ssize_t i = 0; i < n; ++i)
            if (g_handler) g_handler(int(got[i]));
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &sa, &g_before[i]);
}

void uninstall() {
    // Nothing is installed: g_pipe[0] is -1 before the first install and after each uninstall.
    if (g_pipe[0] < 0) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_before[i], nullptr);
    g_notifier.reset();
    g_handler = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace endsignals
