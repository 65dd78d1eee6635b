// Path lists: singly linked squares, new ones at the front.
#include <cmath>
#include <cstdlib>

#include "core/base/record_codec.h"
#include "creatures/state/path.h"

void path_init(_pathnode **head)
{
    if (head)
        *head = nullptr;
}

_pathnode *path_insert(_pathnode **head, _coord c)
{
    if (!head)
        return nullptr;
    auto *node = static_cast<_pathnode *>(std::malloc(sizeof(_pathnode)));
    if (!node)
        return nullptr;
    node->pos = c;
    node->next = *head;
    *head = node;
    return node;
}

_pathnode *path_insertend(_pathnode **head, _coord c)
{
    if (!head)
        return nullptr;
    auto *node = static_cast<_pathnode *>(std::malloc(sizeof(_pathnode)));
    if (!node)
        return nullptr;
    node->pos = c;
    node->next = nullptr;
    _pathnode **at = head;
    while (*at)
        at = &(*at)->next;
    *at = node;
    return node;
}

void path_removefirst(_pathnode **head)
{
    if (!head || !*head)
        return;
    _pathnode *first = *head;
    *head = first->next;
    std::free(first);
}

_pathnode *path_getfirst(_pathnode **head)
{
    return head ? *head : nullptr;
}

int path_distance(_coord a, _coord b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    return static_cast<int>(1.5 * std::sqrt(dx * dx + dy * dy));
}

bool path_getbest(_pathnode **head, _coord target, _coord *out)
{
    if (!head || !*head)
        return false;
    // No level holds a route whose estimate reaches the bound; should one, the front node wins.
    unsigned best = 9999;
    _pathnode **bestat = head;
    for (_pathnode **at = head; *at; at = &(*at)->next) {
        const auto s = static_cast<uint16_t>(path_distance((*at)->pos, target) + (*at)->pos.g);
        if (s < best) {
            best = s;
            bestat = at;
        }
    }
    _pathnode *node = *bestat;
    if (out)
        *out = node->pos;
    *bestat = node->next;
    std::free(node);
    return true;
}

void path_clear(_pathnode **head)
{
    while (head && *head)
        path_removefirst(head);
}

bool path_movealong(_pathnode **head, int16_t *x, int16_t *y)
{
    if (!head || !*head)
        return false;
    if (x)
        *x = (*head)->pos.x;
    if (y)
        *y = (*head)->pos.y;
    path_removefirst(head);
    return true;
}

void coord_put(rec_writer &w, _coord c)
{
    rec_write(w, c);
}

_coord coord_get(rec_reader &r)
{
    _coord c;
    rec_read(r, c);
    return c;
}
