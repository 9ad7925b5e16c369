// HXWPoolElement: the pooled life of host objects that the host keeps and hands out again
// (connections, metadata queries). The host's pool counts the users of an element and
// how long it has been idle; an element with no user is idle and may be handed out again
// or, after being idle too long, closed. The pool serialises these calls under its own
// lock: the counts themselves take none.
#pragma once

#include <cstdint>

//! Use and idle bookkeeping of an object the host pools.
class HXWPoolElement {
public:
    HXWPoolElement() = default;
    HXWPoolElement(const HXWPoolElement&) = delete;
    HXWPoolElement& operator=(const HXWPoolElement&) = delete;
    virtual ~HXWPoolElement();

    //! Pool ticks since the element was last used.
    virtual uint32_t GetIdleTime() const;
    //! Restarts the idle time (the element was just used).
    virtual void ClearIdleTime();
    //! Adds `ticks` to the idle time; the pool's sweeper calls it for idle elements.
    virtual void IncIdleTime(uint32_t ticks = 1);
    //! One more user took the element out of the pool.
    virtual void IncUseCount();
    //! One user gave the element back; the last one makes it idle with its idle time restarted.
    virtual void DecUseCount();
    //! The number of users that have the element now.
    virtual uint32_t GetUseCount() const;

    //! Whether a user has the element now.
    bool IsInUse() const { return GetUseCount() != 0; }

private:
    uint32_t m_idleTime = 0;
    uint32_t m_useCount = 0;
};
