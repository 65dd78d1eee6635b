#pragma once
// Talking with creatures: the conversation screen and the words a creature answers to.

struct _levmonster;

using talk_function = void (*)(_levmonster *creature);
struct _Ttalkword {
    const char *word;
    talk_function answer;
};
// Ended by a row whose word is null.
extern const _Ttalkword words_general[];

void monster_talk(_levmonster *creature);
// Answers one typed line; the whole line is the word.
void wordtalk(_levmonster *creature, const char *word);
void talk_name(_levmonster *creature);
void talk_greet(_levmonster *creature);
void talk_rumour(_levmonster *creature);
void talk_quest(_levmonster *creature);
void talk_unknown(_levmonster *creature);
