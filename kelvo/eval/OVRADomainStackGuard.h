// OVRADomainStackGuard: restores the height of a query's evaluation context when a scope
// ends, however it ends, so that a walk which pushes tuples and then fails in a cell's
// evaluation leaves the context as it found it.
#pragma once

#include <cstddef>

#include "query/OVRAQuery.h"

//! Pops, when the scope ends, what was pushed on the query's evaluation context inside it.
class OVRADomainStackGuard {
public:
    explicit OVRADomainStackGuard(OVRAQuery& query) : m_query(query), m_height(query.GetDomainStack().size()) {}
    ~OVRADomainStackGuard() {
        const size_t now = m_query.GetDomainStack().size();
        if (now > m_height) m_query.PopQueryDomains(static_cast<unsigned>(now - m_height));
    }
    OVRADomainStackGuard(const OVRADomainStackGuard&) = delete;
    OVRADomainStackGuard& operator=(const OVRADomainStackGuard&) = delete;

private:
    OVRAQuery& m_query;
    size_t m_height;
};
