// OVRASetElemPool: the store of set-element nodes that every connection keeps. Tree tuple
// lists take thousands of small nodes and give them back as a whole, so nodes come from
// blocks of OVRASetElem::BLOCK_SIZE allocated once and kept, and a node given back goes
// onto a free list from which the next one is taken (last in, first out). The blocks are
// freed only when the pool, and with it its connection, goes away: every tree list of a
// connection must be destroyed before its connection.
//
// The taking and giving back is OVRASetElem's own (its pooled new and Delete); the pool
// only holds the blocks and the free list. A pool belongs to one connection and is used
// by one thread at a time; nothing is locked.
#pragma once

#include <cstddef>
#include <vector>

class OVRASetElem;

//! The blocks of set-element nodes of one connection and the head of its free nodes.
class OVRASetElemPool {
public:
    OVRASetElemPool() = default;
    //! Frees every block; nodes still in use are abandoned without their destructors.
    ~OVRASetElemPool();
    OVRASetElemPool(const OVRASetElemPool&) = delete;
    OVRASetElemPool& operator=(const OVRASetElemPool&) = delete;

    //! The number of blocks allocated so far.
    size_t BlockCount() const { return m_blocks.size(); }
    //! The first node of block `index`, in allocation order.
    OVRASetElem* Block(size_t index) const { return m_blocks.at(index); }
    //! The node the next take hands out; null when a new block is needed first.
    OVRASetElem* FreeHead() const { return m_free; }

private:
    friend class OVRASetElem;

    std::vector<OVRASetElem*> m_blocks;  //!< each the start of BLOCK_SIZE nodes of raw storage
    OVRASetElem* m_free = nullptr;       //!< chained through the nodes' next-sibling links
};
