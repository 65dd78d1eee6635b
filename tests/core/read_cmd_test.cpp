// Reading one command from the keyboard: Enter alone is no command unless a row takes it.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "ui/curses_fixture.h"

namespace {

int ran = 0;

class ReadCommand : public CursesTest {};

TEST_F(ReadCommand, EnterIsNoCommandUnlessARowTakesIt)
{
    for (int enter : {int{'\n'}, int{'\r'}, MKEY_ENTER}) {
        keys({enter});
        read_cmd();
        EXPECT_EQ(row(1), "") << enter;
    }
    cmdtable[0].keys[0] = '\n';
    cmdtable[0].func = [] { ran++; };
    keys({'\n'});
    read_cmd();
    EXPECT_EQ(ran, 1);
}

} // namespace
