#pragma once
// The options command: naming a variable at its prompt and answering the game's question.
//
//   ASSERT_TRUE(e2e::set_option(game, "REPEATCOUNT", "10"));   // a number or a text
//   ASSERT_TRUE(e2e::choose_option(game, "CMDSORT"));           // a truth value toggles
//   ASSERT_TRUE(e2e::choose_option(game, "list", e2e::OptionsKey::backslash));
#include "e2e/storage_session.h"

namespace e2e {

// The two keys of the command.
enum class OptionsKey { ctrl_o, backslash };

// Opens the prompt and answers it with `name`: a variable, "?" or "list" for the list, or ""
// for no answer. False when the prompt did not come.
inline bool choose_option(GameSession &game, const std::string &name,
                          OptionsKey key = OptionsKey::ctrl_o)
{
    if (key == OptionsKey::backslash)
        game.type("\\");
    else
        game.keys("C-o");
    if (!wait_message(game, "Which variable to modify (? to list)?"))
        return false;
    game.type(name);
    game.keys("Enter");
    return true;
}

// Names a number or text variable, waits for the game's question (`question` when given, else
// any value question) and answers it with `value`. False when a prompt did not come.
inline bool set_option(GameSession &game, const std::string &name, const std::string &value,
                       const std::string &question = "", OptionsKey key = OptionsKey::ctrl_o)
{
    if (!choose_option(game, name, key))
        return false;
    if (!wait_message(game, question.empty() ? "Give a " : question))
        return false;
    game.type(value);
    game.keys("Enter");
    return true;
}

} // namespace e2e
