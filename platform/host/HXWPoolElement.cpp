// Use and idle counts of pooled host objects.
#include "host/HXWPoolElement.h"

#include "core/BRNThrowable.h"

HXWPoolElement::~HXWPoolElement() = default;

uint32_t HXWPoolElement::GetIdleTime() const { return m_idleTime; }

void HXWPoolElement::ClearIdleTime() { m_idleTime = 0; }

void HXWPoolElement::IncIdleTime(uint32_t ticks) {
    // An element in use is not idle: the sweeper only ages the ones nobody has.
    if (m_useCount != 0) return;
    m_idleTime = ticks > UINT32_MAX - m_idleTime ? UINT32_MAX : m_idleTime + ticks;  // saturates
}

void HXWPoolElement::IncUseCount() {
    ++m_useCount;
    m_idleTime = 0;
}

void HXWPoolElement::DecUseCount() {
    BRN_ASSERT(m_useCount > 0 && "an element given back more often than taken");
    if (--m_useCount == 0) m_idleTime = 0;
}

uint32_t HXWPoolElement::GetUseCount() const { return m_useCount; }
