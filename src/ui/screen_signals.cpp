// The key wait and the signals that end it (a hang-up, an interrupt, a resize).
#include <poll.h>
#include <signal.h>

#include <csignal>

#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "ui/screen_parts.h"

namespace {

int input_fd = -1; // the terminal's input when the game opened it itself

// A terminal that has gone is looked at again after this pause rather than in a busy loop.
constexpr int GONE_PAUSE_MS = 100;

// The signals whose handlers must end a wait for a key: they only set a flag, which the
// key loop looks at once the wait has ended.
constexpr int WAKE_SIGNALS[] = {SIGINT, SIGHUP, SIGTERM, SIGWINCH};

// Once the terminal has gone, every read fails at once: treat it as the hang-up it is
// instead of spinning.
void terminal_gone()
{
    std::raise(SIGHUP);
    poll(nullptr, 0, GONE_PAUSE_MS);
}

} // namespace

void wait_input_fd(int fd)
{
    input_fd = fd;
}

// The process sleeps until a key, a wake signal or the end of the terminal, with no
// time-out. The wake signals are held back from the look at the flags to the wait, which
// lets them in again, so one that comes in between still ends the wait instead of being
// noticed only at the next key.
int wait_key(bool (*pending)())
{
    resize_note_cursor();
    if (input_fd < 0) {
        // A terminal the game did not open itself: a plain blocking read, which the wake
        // signals (installed without SA_RESTART) interrupt. A look without waiting first
        // hears of a resize signalled before.
        if (pending && pending())
            return KEY_NONE;
        const int key = keys_read(0);
        return key != KEY_NONE ? key : keys_read(-1);
    }
    sigset_t wake, old;
    sigemptyset(&wake);
    for (int sig : WAKE_SIGNALS)
        sigaddset(&wake, sig);
    sigprocmask(SIG_BLOCK, &wake, &old);
    int key = KEY_NONE;
    if (!(pending && pending())) {
        // Keys curses has read ahead are not seen by ppoll: take those first.
        key = keys_read(0);
        if (key == KEY_NONE) {
            pollfd p{input_fd, POLLIN, 0};
            const bool gone = ppoll(&p, 1, nullptr, &old) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
            sigprocmask(SIG_SETMASK, &old, nullptr);
            if (gone)
                terminal_gone();
            return KEY_NONE;
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return key;
}

bool interrupt_pending()
{
    return SIGINT_PENDING && !screen_too_small();
}

// What a key loop looks at before it waits: a hang-up that came in between must end the
// wait as well, or the loop would sleep on until the next key.
bool key_flags_pending()
{
    return HANGUP_PENDING || interrupt_pending();
}

bool hangup_pending()
{
    return HANGUP_PENDING;
}

// The top ends the game on a hang-up; without its hook the signal is only cleared.
void hang_up()
{
    if (game_hooks.hangup)
        game_hooks.hangup();
    HANGUP_PENDING = 0;
}
