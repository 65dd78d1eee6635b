// The character dump asked for during play: written and named, or its failure told once.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/colour.h"
#include "core/commands.h"
#include "storage/storage_fixture.h"
#include "support/test_map.h"
#include "ui/message.h"

namespace {

using testmap::TestMap;

class DumpCommand : public StartDirTest {
protected:
    TestMap map{{"#####", "#.@.#", "#####"}};

    // Walks the whole log, so that a test can tell one new message from several; the newest alone
    // would not show a repeat.
    int messages()
    {
        int n = 0;
        for (const _msgnode *m = msg.oldest(); m; m = m->next)
            n++;
        return n;
    }
};

TEST_F(DumpCommand, WritesTheDumpAndNamesIt)
{
    cmd_dump();
    ASSERT_NE(msg.newest(), nullptr);
    const std::string said = msg.newest()->text;
    // Searching backwards from position 0 can match only at the very start. It is an ASSERT
    // because the cut below relies on this prefix.
    ASSERT_EQ(said.rfind("Character dump written to morgue/Tester-", 0), 0u) << said;
    // The prefix is 26 characters long and the closing full stop is one more, so taking 27 off the
    // length leaves just the path.
    const std::string path = said.substr(std::strlen("Character dump written to "), said.size() - 27);
    EXPECT_EQ(said.back(), '.');
    EXPECT_NE(read(path).find("\nStill adventuring in "), std::string::npos) << path;
}

TEST_F(DumpCommand, AFailureIsToldOnceAndTheGameGoesOn)
{
    // A plain file stands where the dump needs a directory, so nothing can be created beneath that
    // name.
    write("morgue", "");
    const int before = messages();
    cmd_dump();
    EXPECT_EQ(messages(), before + 1);
    EXPECT_STREQ(msg.newest()->text, "Error: Unable to write the character dump (Not a directory).");
    EXPECT_EQ(msg.newest()->colour, C_LRED);
    EXPECT_EQ(player.alive, 1);
    EXPECT_EQ(read("morgue"), "");
}

} // namespace
