/*
 * Forwards lock, unlock and tryLock through std::visit to the mutex the variant holds; the
 * constructor alone picks its kind, non-recursive by default.
 */
#include "core/BRNThreadCriticalSection.h"

BRNThreadCriticalSection::BRNThreadCriticalSection(bool recursive) {
    if (recursive) m_lock.emplace<std::recursive_mutex>();
}

void BRNThreadCriticalSection::lock() {
    std::visit([](auto& m) { m.lock(); }, m_lock);
}
void BRNThreadCriticalSection::unlock() {
    std::visit([](auto& m) { m.unlock(); }, m_lock);
}
bool BRNThreadCriticalSection::tryLock() {
    return std::visit([](auto& m) { return m.try_lock(); }, m_lock);
}
