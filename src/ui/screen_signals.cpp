// The key wait and the signals that end it (a hang-up, an interrupt, a resize).
#include <poll.h>
#include <signal.h>

#include "core/base/errors.h"
#include "core/base/hooks.h"
#include "ui/screen_input.h"
#include "ui/screen_parts.h"

namespace {

int input_fd = -1; // the terminal's input when the game opened it itself

// Input that has ended is looked at again after this pause rather than in a busy loop, when
// nothing above ends the game.
constexpr int ENDED_PAUSE_MS = 100;

// The signals whose handlers must end a wait for a key: they only set a flag, which the
// key loop looks at once the wait has ended.
constexpr int WAKE_SIGNALS[] = {SIGINT, SIGHUP, SIGTERM, SIGWINCH};

// Once the input has ended, every read fails at once: treat it as the hang-up it is
// instead of spinning. The flag, not the signal: before the game has its handler, the
// signal would end it with the terminal still in the game's modes.
void input_ended()
{
    HANGUP_PENDING = 1;
    poll(nullptr, 0, ENDED_PAUSE_MS);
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
    bool ended = false;
    if (!(pending && pending())) {
        // Keys curses has read ahead are not seen by ppoll: take those first.
        key = keys_read(0);
        // Input that is ready and yet gives no key has ended: a file or /dev/null at its end,
        // a pipe closed, a terminal gone. A wake signal ends the wait with nothing ready, and
        // the escape delay's wait ends in the Escape key. The second look is for input
        // emptied in between by the terminal itself (an interrupt key): that is not ready again.
        for (int look = 0; key == KEY_NONE && !ended; look++) {
            pollfd p{input_fd, POLLIN, 0};
            if (ppoll(&p, 1, nullptr, &old) != 1 || (pending && pending()))
                break;
            key = keys_read(0);
            ended = key == KEY_NONE && look == 1;
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (ended)
        input_ended();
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
    input_signal(INPUT_HANGUP);
    if (game_hooks.hangup)
        game_hooks.hangup();
    HANGUP_PENDING = 0;
}
