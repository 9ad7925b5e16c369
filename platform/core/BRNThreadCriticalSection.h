// Locks of process-wide state: a critical section that is recursive or not, and a
// guard that holds one for its own lifetime.
#pragma once

#include <mutex>
#include <variant>

//! A lock; a recursive one may be taken again by the thread that holds it.
class BRNThreadCriticalSection {
public:
    explicit BRNThreadCriticalSection(bool recursive = false);
    BRNThreadCriticalSection(const BRNThreadCriticalSection&) = delete;
    BRNThreadCriticalSection& operator=(const BRNThreadCriticalSection&) = delete;

    void lock();
    void unlock();
    bool tryLock();
    bool isRecursive() const { return m_lock.index() == 1; }

private:
    std::variant<std::mutex, std::recursive_mutex> m_lock;
};

//! Holds a critical section from construction to destruction.
class BRNThreadGuard {
public:
    explicit BRNThreadGuard(BRNThreadCriticalSection& cs) : m_cs(cs) { m_cs.lock(); }
    ~BRNThreadGuard() { m_cs.unlock(); }
    BRNThreadGuard(const BRNThreadGuard&) = delete;
    BRNThreadGuard& operator=(const BRNThreadGuard&) = delete;

private:
    BRNThreadCriticalSection& m_cs;
};
