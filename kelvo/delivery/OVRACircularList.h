// OVRACircularList: a small most-recently-used list of owned items with a fixed capacity.
// The edge iterator keeps its ancestor stacks in one; the query keeps its nested-aggregate
// and ordered-set caches in two more. The list links, evicts and checks itself; each user
// walks it with its own test of a match.
//
// The nodes form a circle through a sentinel that holds no item: the sentinel's next is
// the front (most recently used), its prev the back. The list owns every node and item;
// an insertion that takes the list over its capacity deletes the items at the back, so a
// caller may keep an item it inserted only when InsertFront answers it (never with a
// capacity of 0). One thread uses a list at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "core/BRNThrowable.h"
#include "foundation/OVRAInternalError.h"

//! A fixed-capacity most-recently-used list of owned items of type T.
template <typename T>
class OVRACircularList {
public:
    //! One link of the circle; the item is owned (null in the sentinel).
    struct Node {
        T* item = nullptr;
        Node* next = nullptr;  //!< towards the back (less recently used)
        Node* prev = nullptr;  //!< towards the front
    };

    //! An empty list keeping at most `capacity` items (0 keeps none).
    explicit OVRACircularList(uint32_t capacity) : m_capacity(capacity) {
        m_sentinel.next = m_sentinel.prev = &m_sentinel;
    }
    //! Deletes every node and its item, front first.
    ~OVRACircularList() {
        Node* node = m_sentinel.next;
        while (node != &m_sentinel) {
            Node* next = node->next;
            delete node->item;
            delete node;
            node = next;
        }
    }
    OVRACircularList(const OVRACircularList&) = delete;
    OVRACircularList& operator=(const OVRACircularList&) = delete;

    //! The greatest number of items.
    uint32_t Capacity() const { return m_capacity; }
    //! The number of items.
    uint32_t Count() const { return m_count; }
    //! The front node (most recently used); the sentinel itself (End) when empty.
    Node* Front() { return m_sentinel.next; }
    //! The back node (least recently used); End when empty.
    Node* Back() { return m_sentinel.prev; }
    //! The sentinel, where a walk by next from Front (or by prev from Back) stops.
    Node* End() { return &m_sentinel; }

    //! Links a node holding `item` at the front, then deletes items from the back while the
    //! list is over its capacity. Answers the item when it stayed, null when it was evicted
    //! at once. The list is validated before and after.
    T* InsertFront(std::unique_ptr<T> item) {
        Validate();
        Node* node = BRN_GUARDED(new Node);
        node->item = item.release();
        LinkFront(node);
        ++m_count;
        bool kept = true;
        while (m_count > m_capacity) {
            Node* back = m_sentinel.prev;
            if (back == node) kept = false;
            Unlink(back);
            delete back->item;
            delete back;
            --m_count;
        }
        T* stayed = kept ? node->item : nullptr;
        Validate();
        return stayed;
    }

    //! Moves `node`, a node of this list, to the front; the caller validates afterwards.
    void MoveToFront(Node* node) {
        Unlink(node);
        LinkFront(node);
    }

    //! Joins the neighbours of `node` and makes it point to itself; the count is the caller's.
    static void Unlink(Node* node) {
        node->prev->next = node->next;
        node->next->prev = node->prev;
        node->next = node->prev = node;
    }

    //! Walking from the front, the first item `matches` accepts, moved to the front; null
    //! when none does. The list is validated after a move.
    template <typename Match>
    T* FindAndMoveToFront(Match&& matches) {
        for (Node* node = m_sentinel.next; node != &m_sentinel; node = node->next) {
            if (!matches(*node->item)) continue;
            MoveToFront(node);
            Validate();
            return node->item;
        }
        return nullptr;
    }

    //! Checks both link invariants at every node and the node total against the count;
    //! the first violation is the internal error.
    void Validate() const {
        constexpr const char* operation = "OVRACircularList<T>::Validate";
        const Node* sentinel = &m_sentinel;
        if (sentinel->next == sentinel || sentinel->prev == sentinel) {
            if (sentinel->next != sentinel || sentinel->prev != sentinel || m_count != 0)
                OVRA_INTERNAL_ERROR(operation);
            return;
        }
        uint32_t total = 0;
        const Node* node = sentinel;
        do {
            if (!node->next || !node->prev || node->next->prev != node || node->prev->next != node)
                OVRA_INTERNAL_ERROR(operation);
            node = node->next;
            if (node != sentinel && ++total > m_count) OVRA_INTERNAL_ERROR(operation);
        } while (node != sentinel);
        if (total != m_count) OVRA_INTERNAL_ERROR(operation);
    }

private:
    void LinkFront(Node* node) {
        node->next = m_sentinel.next;
        node->prev = &m_sentinel;
        m_sentinel.next->prev = node;
        m_sentinel.next = node;
    }

    Node m_sentinel;
    uint32_t m_capacity;
    uint32_t m_count = 0;
};
