/*
 * Keeps the score board: a file of fixed-size records behind one header, each record with its own
 * check value. A finished game is turned into a record by score_fromplayer and appended by
 * score_save. For display, score_readboard builds a score_board either from the whole file in
 * memory or, when that is too large, record by record; score_showbest then prints it page by page.
 * Records whose check value does not match are counted and left out. A game is recognised again by
 * its time together with the player's name.
 */
#include "storage/score.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>

#include "core/base/colour.h"
#include "core/base/globals.h"
#include "core/base/memory.h"
#include "core/base/record_codec.h"
#include "core/base/record_header.h"
#include "creatures/state/races.h"
#include "items/state/inventory.h"
#include "player/state/player.h"
#include "storage/directories.h"
#include "storage/recording.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace {

const char *const SCOREFILE = "score.dat";
// Any change here makes every stored record invalid.
constexpr uint32_t CHECK_SEED = 0x4D52560Bu;
const char *const NO_SCORES_TEXT = "There are no scores yet.";

// The version has to match as well as the type; a board of another version is treated like a
// foreign file and moved aside.
bool same_header(const uint8_t *p)
{
    const record_header h = decode_header(p);
    return h.type == REC_SCORE && h.version == 1;
}

// race_of looks a race up through a monster, so an otherwise empty one is made to carry the
// number. A number without a table row is printed as such, for instance "race 7".
const char *race_name(uint16_t race, char *buf, std::size_t size)
{
    _Smonster info{};
    info.race = race;
    if (const _Tnpcrace *row = race_of(info))
        my_strcpy(buf, row->name, size);
    else
        std::snprintf(buf, size, "race %u", static_cast<unsigned>(race));
    return buf;
}

// A file in the way of the score board is kept under a name of its own, never deleted:
// it may be an older board somebody wants back. The name moved to, or null.
const char *move_aside()
{
    // Static because the name is returned to the caller; the next call overwrites it.
    static char aside[32];
    for (int k = 0; k < 100; k++) {
        if (k == 0)
            std::snprintf(aside, sizeof aside, "score.bad");
        else
            std::snprintf(aside, sizeof aside, "score%d.bad", k);
        struct stat st;
        // lstat also sees a link that leads nowhere, so such a name counts as taken. The first
        // name without an entry is tried: with score.bad and score1.bad present, that is
        // score2.bad. After 100 taken names the file stays where it is.
        if (::lstat(aside, &st) == 0)
            continue;
        return ::rename(SCOREFILE, aside) == 0 ? aside : nullptr;
    }
    return nullptr;
}

// The start directory's entry must reach the disk too, or a new file can vanish with it.
void sync_startdir()
{
    const int dfd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Starts a new page when fewer than `lines` rows are left above the bottom row, which
// the "(more)" prompt needs.
void page_room(int lines)
{
    // With 24 screen lines and 3 rows wanted, row 20 still fits (23 is not above 23), while row 21
    // starts a new page.
    if (my_gety() + lines > SCREEN_LINES - 1) {
        showmore(false, false);
        my_clrscr();
    }
}

// The first line of an entry; a long name, title or race can make it wrap.
int entry_text(const Tscore &rec, int rank, char *buf, std::size_t size)
{
    char race[24];
    return std::snprintf(buf, size, "%2d %7ld %s %s (l%d %s %s) [%um]\n", rank,
                         static_cast<long>(rec.score), rec.name, rec.title, rec.level,
                         gender_of(rec.gender).name, race_name(rec.race, race, sizeof race),
                         static_cast<unsigned>(rec.moves));
}

// The rows an entry takes on the screen: its line, wrapped, and the date.
int entry_rows(const Tscore &rec)
{
    char line[200];
    // snprintf counts the newline too, hence the minus one. The count is of the full text, even if
    // the buffer could not hold it all.
    const int len = entry_text(rec, rec.rank, line, sizeof line) - 1;
    const int cols = SCREEN_COLS > 0 ? SCREEN_COLS : 80;
    // A line that fills the last column moves the cursor on by itself before its newline.
    return 1 + (len > 0 ? len / cols + 1 : 1);
}

// A `when` of 0 means there is no current game, so nothing is marked.
bool is_current(const Tscore &rec, uint32_t when, const char *name)
{
    return when != 0 && rec.when == when && my_stricmp(rec.name, name) == 0;
}

// One list of the table with the current game highlighted at most once; true when it was.
bool show_list(const std::vector<Tscore> &list, uint32_t when)
{
    bool shown = false;
    // Room is made for a whole entry before it is printed, so its line and its date stay on one
    // page. Two records can share time and name; `shown` makes sure that just the first is marked.
    for (const Tscore &rec : list) {
        page_room(entry_rows(rec));
        const bool mark = !shown && is_current(rec, when, player.name);
        my_setcolor(mark ? C_LYELLOW : C_WHITE);
        score_showone(rec, rec.rank);
        shown = shown || mark;
    }
    return shown;
}

} // namespace

// The check value's place in the image follows from the four text fields before it, which the
// assertion ties to SCORE_CHECKSUM_OFFSET. Resizing a text without moving the offset would stop
// the build instead of making score_checkvalue skip the wrong bytes. If encoding fails, the image
// is cleared.
void encode_score(const Tscore &rec, uint8_t *out)
{
    static_assert(sizeof(Tscore::name) + sizeof(Tscore::title) + sizeof(Tscore::place) +
                      sizeof(Tscore::killer) == SCORE_CHECKSUM_OFFSET);
    Tscore stored = rec;
    stored.rank = 0; // the rank only lives in memory
    if (!rec_encode(stored, out, SCORE_RECORD_SIZE))
        mem_clear(out, SCORE_RECORD_SIZE);
}

void decode_score(const uint8_t *in, Tscore &rec)
{
    mem_clear(&rec, sizeof rec);
    rec_reader r = rec_reader_on(in, SCORE_RECORD_SIZE);
    rec_read(r, rec);
}

// Works on the stored image, not on the struct, so padding and byte order in memory play no part.
uint32_t score_checkvalue(const uint8_t *image)
{
    uint32_t h = CHECK_SEED;
    for (std::size_t k = 0; k < SCORE_RECORD_SIZE; k++) {
        // The four bytes of the check value are left out, as they cannot be part of their own sum.
        // It can therefore be computed before or after they are filled in.
        if (k >= SCORE_CHECKSUM_OFFSET && k < SCORE_CHECKSUM_OFFSET + 4)
            continue;
        // The two shifts together rotate h left by five bits: the top five come back at the
        // bottom, so early bytes keep their influence through the whole record. Arithmetic wraps
        // at 32 bits, as unsigned numbers do.
        h = (h << 5) + (h >> 27) + image[k];
    }
    return h;
}

// With `set` it stores the value in the record and returns true; without, it leaves the record
// alone and tells whether the value fits. Any field changed after setting it makes the record fail
// later.
bool score_checksum(Tscore &rec, bool set)
{
    uint8_t image[SCORE_RECORD_SIZE];
    encode_score(rec, image);
    const uint32_t value = score_checkvalue(image);
    if (set) {
        rec.checksum = value;
        return true;
    }
    return rec.checksum == value;
}

// Best first: a negative result puts `a` ahead. Equal scores are ordered by more moves, then by
// the later time; 0 means all three agree.
int score_compare(const void *a, const void *b)
{
    const Tscore &x = *static_cast<const Tscore *>(a);
    const Tscore &y = *static_cast<const Tscore *>(b);
    if (x.score != y.score)
        return x.score > y.score ? -1 : 1;
    if (x.moves != y.moves)
        return x.moves > y.moves ? -1 : 1;
    if (x.when != y.when)
        return x.when > y.when ? -1 : 1;
    return 0;
}

// Everything is copied from the running game, so call this while the player's data and inventory
// are still there.
void score_fromplayer(Tscore &rec, uint32_t now)
{
    mem_clear(&rec, sizeof rec);
    my_strcpy(rec.name, player.name, sizeof rec.name);
    my_strcpy(rec.title, player.title, sizeof rec.title);
    my_strcpy(rec.place, "Local", sizeof rec.place);
    my_strcpy(rec.killer, player_killer, sizeof rec.killer);
    rec.level = player.level;
    rec.money = inv_moneyamount(&player.inv);
    rec.when = now;
    rec.dungeon = player.dungeon;
    rec.dungeons = player.dungeons;
    rec.levels = player.levels;
    rec.race = player.race;
    rec.pclass = player.pclass;
    rec.moves = player.moves;
    rec.kills = player.kills;
    rec.gender = player.gender;
    // For example 800 money, 5 levels and 2 dungeons give 100 + 10 + 20 = 130.
    rec.score = static_cast<int32_t>(rec.money / 8 + 2u * rec.levels + 10u * rec.dungeons);
    // Comes last, since the check value covers all the fields set above.
    score_checksum(rec, true);
}

// False means there is no usable header, and `out` is then empty. Damaged records do not make it
// fail: they are skipped and counted, and reading goes on at the next record, because all have the
// same size.
bool score_parse(const uint8_t *data, std::size_t size, score_file &out)
{
    out.valid.clear();
    out.ignored = 0;
    if (!data || size < RECORD_HEADER_SIZE || !same_header(data))
        return false;
    std::size_t pos = RECORD_HEADER_SIZE;
    // pos starts within size and moves on only when a full record was there, so size - pos cannot
    // wrap.
    for (; size - pos >= SCORE_RECORD_SIZE; pos += SCORE_RECORD_SIZE) {
        Tscore rec;
        decode_score(data + pos, rec);
        // Checked against the bytes as read rather than a fresh encoding, so a change to any
        // stored byte outside the check value itself counts too.
        if (rec.checksum == score_checkvalue(data + pos)) {
            rec.rank = 0;
            out.valid.push_back(rec);
        } else {
            out.ignored++;
        }
    }
    // What a write cut short left behind.
    if (pos < size)
        out.ignored++;
    return true;
}

// Sorts the caller's records in place and numbers them from 1. The ranks in `mine` are places in
// the whole table, so they may have gaps, such as 2, 5 and 9.
void score_rank(std::vector<Tscore> &records, int best, int mine, uint32_t when,
                const char *name, score_board &out)
{
    out = score_board{};
    // Stands above ordinary scores, so the first record compared with it takes its place.
    out.worst.score = 0xFFFFFF;
    std::stable_sort(records.begin(), records.end(),
                     [](const Tscore &a, const Tscore &b) { return score_compare(&a, &b) < 0; });
    for (std::size_t k = 0; k < records.size(); k++) {
        Tscore &rec = records[k];
        // The rank has 16 bits: place 70000 is shown as 65535 instead of wrapping round to 4464.
        rec.rank = static_cast<uint16_t>(std::min<std::size_t>(k + 1, 0xFFFF));
        if (my_stricmp(rec.name, name) == 0) {
            out.mygames++;
            if (when != 0 && rec.when == when)
                out.current = rec;
            // The size is made signed for the comparison, so a limit of zero or less takes no
            // records.
            if (static_cast<int>(out.mine.size()) < mine)
                out.mine.push_back(rec);
        }
        if (static_cast<int>(out.best.size()) < best)
            out.best.push_back(rec);
        // The records are sorted, so each one is no better than the one before and the last one is
        // left here.
        if (score_compare(&rec, &out.worst) >= 0)
            out.worst = rec;
    }
    out.games = static_cast<int>(records.size());
}

namespace {

bool sorts_before(const Tscore &a, const Tscore &b)
{
    return score_compare(&a, &b) < 0;
}

// A list of at most `room` records, best first: a record better than the last takes its place.
void keep_best(std::vector<Tscore> &list, const Tscore &rec, int room)
{
    // A full list holding 90, 70 and 50 takes in 60 as 90, 70, 60, while another 50 that ties in
    // all three fields is turned away. With no room the list stays empty.
    if (static_cast<int>(list.size()) < room)
        list.push_back(rec);
    else if (!list.empty() && sorts_before(rec, list.back()))
        list.back() = rec;
    else
        return;
    std::stable_sort(list.begin(), list.end(), sorts_before);
}

// The lists' room is taken before the file is read, so that adding a record needs no more.
void board_begin(score_board &out, int best, int mine)
{
    out = score_board{};
    out.worst.score = 0xFFFFFF;
    out.best.reserve(static_cast<std::size_t>(std::max(best, 0)) + 1);
    out.mine.reserve(static_cast<std::size_t>(std::max(mine, 0)) + 1);
}

// Adds one record to a board that is never held in full: just the two lists, the worst, the
// current game and the counts are kept. Records come in file order, so `worst` has to be compared
// each time.
void board_add(score_board &out, const Tscore &rec, int best, int mine, uint32_t when, const char *name)
{
    Tscore r = rec;
    r.rank = 0;
    out.games++;
    if (my_stricmp(r.name, name) == 0) {
        out.mygames++;
        if (when != 0 && r.when == when)
            out.current = r;
        keep_best(out.mine, r, mine);
    }
    keep_best(out.best, r, best);
    if (score_compare(&r, &out.worst) >= 0)
        out.worst = r;
}

// The lists are numbered once all records are in, because keep_best can still reorder them until
// then. Call it after the last board_add.
void board_end(score_board &out)
{
    for (std::vector<Tscore> *list : {&out.best, &out.mine})
        for (std::size_t k = 0; k < list->size(); k++)
            (*list)[k].rank = static_cast<uint16_t>(std::min<std::size_t>(k + 1, 0xFFFF));
    out.current.rank = 0;
    out.worst.rank = 0;
}

// Running out of memory is reported as false, not passed on, so that score_readboard can fall back
// to reading record by record.
bool read_whole(int fd, std::size_t size, int best, int mine, uint32_t when, const char *name,
                score_board &out, int &ignored)
{
    try {
        std::vector<uint8_t> bytes(size);
        // Cut to what was really read, so the zeros of a file that came out shorter are not taken
        // for records.
        bytes.resize(rec_readall(fd, bytes.data(), bytes.size()));
        score_file file;
        score_parse(bytes.data(), bytes.size(), file);
        score_rank(file.valid, best, mine, when, name, out);
        ignored = file.ignored;
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// Reads the header and then one record at a time into a fixed buffer, so memory use does not grow
// with the file.
void read_each(int fd, int best, int mine, uint32_t when, const char *name, score_board &out, int &ignored)
{
    uint8_t image[SCORE_RECORD_SIZE];
    if (rec_readall(fd, image, RECORD_HEADER_SIZE) != RECORD_HEADER_SIZE || !same_header(image))
        return;
    for (;;) {
        const std::size_t got = rec_readall(fd, image, sizeof image);
        if (got == 0)
            break;
        if (got < sizeof image) { // what a write cut short left behind
            ignored++;
            break;
        }
        Tscore rec;
        decode_score(image, rec);
        if (rec.checksum == score_checkvalue(image))
            board_add(out, rec, best, mine, when, name);
        else
            ignored++;
    }
}

} // namespace

// `hold` is the largest file size that is read into memory at once. A larger file, or one for
// which memory ran out, is read record by record; false is left for when even the lists cannot be
// allocated.
bool score_readboard(int fd, std::size_t size, std::size_t hold, int best, int mine, uint32_t when,
                     const char *name, score_board &out, int &ignored)
{
    ignored = 0;
    if (size <= hold && read_whole(fd, size, best, mine, when, name, out, ignored))
        return true;
    // The first attempt may have left counts, a partly filled board and a moved file position. All
    // three are reset before the second reading.
    ignored = 0;
    try {
        board_begin(out, best, mine);
    } catch (const std::bad_alloc &) {
        return false;
    }
    if (::lseek(fd, 0, SEEK_SET) == 0)
        read_each(fd, best, mine, when, name, out, ignored);
    board_end(out);
    return true;
}

// True when the file starts with a valid header; the records themselves are not checked here. A
// missing or empty file gives false without a message. A file with another header, or too short
// for one, is moved aside and also gives false.
bool score_checkintegrity()
{
    const int fd = open_regularfile(SCOREFILE);
    if (fd < 0)
        return false;
    uint8_t head[RECORD_HEADER_SIZE];
    const std::size_t got = rec_readall(fd, head, sizeof head);
    ::close(fd);
    if (got == 0)
        return false;
    if (got == sizeof head && same_header(head))
        return true;
    my_printw("Your score file is corrupted or old version. It must\nbe replaced in order to get a "
              "working score board!\n");
    const char *aside = move_aside();
    if (aside)
        my_printw("It was kept as \"%s\". Ok!\n", aside);
    else
        my_printw("It could not be moved aside, failed!\n");
    return false;
}

bool score_save(const Tscore &rec)
{
    outside_file(SCOREFILE, OUTSIDE_CONTENT);
    if (!chdir_todatadir())
        return false;
    // The result is not needed: a foreign file has been renamed by now, so the open below finds no
    // file and makes a new one. If it could not be renamed, the header test further down refuses
    // it.
    score_checkintegrity();
    bool created = false;
    int fd = ::open(SCOREFILE, O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL lets `created` be true only if this call made the file; the directory is then
        // flushed as well.
        fd = ::open(SCOREFILE, O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = fd >= 0;
    }
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const std::size_t oldsize = static_cast<std::size_t>(st.st_size);
    // Header, the rest of a torn record made whole, and the record: one write.
    uint8_t buf[RECORD_HEADER_SIZE + 2 * SCORE_RECORD_SIZE] = {};
    std::size_t n = 0;
    if (oldsize == 0) {
        encode_header(REC_SCORE, buf);
        n = RECORD_HEADER_SIZE;
    } else {
        uint8_t head[RECORD_HEADER_SIZE];
        if (oldsize < RECORD_HEADER_SIZE || ::pread(fd, head, sizeof head, 0) != sizeof head ||
            !same_header(head)) {
            ::close(fd);
            return false;
        }
        // If the last record has only 10 of its bytes, SCORE_RECORD_SIZE - 10 zeros from the
        // cleared buffer come first. The new record then starts at a whole multiple of the record
        // size behind the header, where the readers expect it.
        const std::size_t torn = (oldsize - RECORD_HEADER_SIZE) % SCORE_RECORD_SIZE;
        if (torn)
            n = SCORE_RECORD_SIZE - torn;
    }
    encode_score(rec, buf + n);
    // n stays within the buffer: a header plus one record, or less than one record of filling plus
    // one record.
    n += SCORE_RECORD_SIZE;
    bool ok = rec_writeall(fd, buf, n) && ::fsync(fd) == 0;
    // A failed append is cut back to the old length, so part of a record is not left at the end.
    if (!ok && ::ftruncate(fd, static_cast<off_t>(oldsize)) == 0)
        ::fsync(fd);
    ok = (::close(fd) == 0) && ok;
    if (created)
        sync_startdir();
    return ok;
}

// Returns the time stored in the record, by which the board can find this game again; 0 says that
// it was not saved, and matches no record.
uint32_t score_calculate()
{
    Tscore rec;
    score_fromplayer(rec, static_cast<uint32_t>(outside_clock()));
    if (!score_save(rec)) {
        my_printw("Sorry, can't save your score!\n");
        return 0;
    }
    return rec.when;
}

void score_showone(const Tscore &rec, int rank)
{
    char line[200];
    entry_text(rec, rank, line, sizeof line);
    // Printed through "%s", so a percent sign in a name or title stays plain text.
    my_printw("%s", line);
    const std::time_t when = rec.when;
    std::tm tm{};
    // This question mark is what is printed when the time cannot be converted.
    char date[64] = "?\n";
    if (::localtime_r(&when, &tm))
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y\n", &tm);
    my_printw("           %s", date);
}

// `best` and `mine` limit the two lists, `when` marks the game just played (0 for none), and
// `hold` is passed on to score_readboard. The player's own records are found by player.name.
void score_showbest(int best, int mine, uint32_t when, std::size_t hold)
{
    outside_file(SCOREFILE, OUTSIDE_CONTENT);
    if (!chdir_todatadir())
        return;
    // An empty page would leave the player waiting at a blank screen, not knowing why.
    if (!score_checkintegrity()) {
        my_printw("%s\n", NO_SCORES_TEXT);
        return;
    }
    best = std::max(best, 0);
    mine = std::max(mine, 0);
    const int fd = open_regularfile(SCOREFILE);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        my_printw("Error! Score file size is NULL!\n");
        return;
    }
    score_board board;
    int ignored = 0;
    const bool built = score_readboard(fd, static_cast<std::size_t>(st.st_size), hold, best, mine, when,
                                       player.name, board, ignored);
    ::close(fd);
    if (!built) {
        // The lists reserve best + 1 and mine + 1 records: with 10 and 5, that is 17 records.
        my_printw("Can't allocate memory for scoreboard, %ld bytes.\n",
                  static_cast<long>(best + mine + 2) * static_cast<long>(SCORE_RECORD_SIZE));
        return;
    }

    if (ignored) {
        my_printw("Someone is cheating with the score file. %d records have\nbeen edited by someone. "
                  "These records were ignored when\nbuilding the score table you're about to see "
                  "next!\n\n",
                  ignored);
        showmore(false, false);
        my_clrscr();
    }
    bool highlighted = false;
    if (!board.best.empty()) {
        // The heading counts as one row, so it is not left at the bottom of a page without its
        // first entry.
        page_room(1 + entry_rows(board.best.front()));
        my_setcolor(C_GREEN);
        my_printw("All time best scores (%d)\n", static_cast<int>(board.best.size()));
        highlighted = show_list(board.best, when);
    }
    if (!board.mine.empty()) {
        page_room(1 + entry_rows(board.mine.front()));
        my_setcolor(C_GREEN);
        my_printw("You've played %d %s, here're your best scores (%d)\n", board.mygames,
                  board.mygames == 1 ? "time" : "times", static_cast<int>(board.mine.size()));
        // show_list stands first because || skips its right side once the left is true; the other
        // way round, a mark in the first list would keep this list from being printed.
        highlighted = show_list(board.mine, when) || highlighted;
    }
    // The current game gets its own entry when it was found in the file but is too low for both
    // lists. A cleared record has score 0, which stands for not found.
    if (!highlighted && board.current.score != 0) {
        page_room(1 + entry_rows(board.current));
        my_setcolor(C_GREEN);
        my_printw("Your current score\n");
        my_setcolor(C_WHITE);
        score_showone(board.current, board.current.rank);
    }
    if (board.games > 0) {
        page_room(1 + entry_rows(board.worst));
        my_setcolor(C_GREEN);
        my_printw("All time worst score\n");
        my_setcolor(C_WHITE);
        score_showone(board.worst, board.worst.rank);
    }
    if (board.games == 0) {
        page_room(1);
        my_setcolor(C_WHITE);
        my_printw("%s\n", NO_SCORES_TEXT);
    }
    // Two rows: the blank line that the text starts with and the line itself.
    page_room(2);
    my_setcolor(C_WHITE);
    my_printw("\nThis game has been played a total of %d %s.\n", board.games, board.games == 1 ? "time" : "times");
}
