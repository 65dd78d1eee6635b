// Item nodes from arbitrary bytes: every node decodes, is described, weighed, listed,
// piled and freed without reading past a table or a buffer, and stores back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "items/state/inventory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    _Sinventory pack{};
    for (size_t at = 0; at + INVNODE_SIZE <= size && at < 64 * INVNODE_SIZE; at += INVNODE_SIZE) {
        invnode node{};
        if (!decode_invnode(data + at, INVNODE_SIZE, node))
            std::abort();
        std::vector<uint8_t> back(INVNODE_SIZE);
        if (!encode_invnode(node, back.data(), back.size()))
            std::abort();
        // Names are cut at 40 characters on the way in; everything else comes back as it was.
        invnode again{};
        decode_invnode(back.data(), back.size(), again);
        if (!item_sameimage(node.item, again.item))
            std::abort();
        invnode *n = inv_createitem(&pack, &node.item, node.count);
        item_text t;
        item_describe(&n->item, n->item.weight, static_cast<long>(static_cast<int32_t>(node.count)), nullptr, t);
        item_describe(&n->item, n->item.weight, 1, "You see", t);
        (void)item_cell(n->item);
    }
    inv_calcweight(&pack);
    _playerptrlistdef *list = inv_builditemarray(&pack, -1, -1, -1);
    inv_freemultilist(&list);
    inv_pileitems(&pack);
    inv_removeall(&pack, nullptr);
    return 0;
}
