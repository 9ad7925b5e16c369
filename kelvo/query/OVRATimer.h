// OVRATimer: the phase timers of a query, processor time spent per phase and operation.
// The calls stay in place at every timed step, but timers are switched off: a query makes
// its timer only when the process-wide switch OVRATimersOn is set, and nothing sets it, so
// the static Start and Stop find no timer and return at once. A timer made directly (a
// test, a trace being brought up) counts nested starts, the time of the outer run only,
// and books the generic kinds under the phase started last.
#pragma once

#include <array>
#include <cstdint>

#include "core/I18NString.h"

class OVRAQuery;

//! Process-wide switch of the phase timers; 0, and nothing in the toolkit sets it.
extern int OVRATimersOn;

//! Processor time of a query's phases and operations.
class OVRATimer {
public:
    //! The timer kinds: four phase groups (each with its copies of the generic kinds) and the
    //! generic kinds themselves, which count under the phase that started last.
    enum Type_e : uint32_t {
        PROCESS_QUERY = 0,
        DO_WALK = 1,
        PARSE_UNIQUE_NAME = 2,
        GET_PDS = 16,
        SUPPRESS = 17,
        PROVIDER_SUPPRESS = 18,
        GENERIC_SUPPRESS = 19,
        EDGE_ITERATOR = 33,
        FIND_EDGE_ITEM = 34,
        NEXT_EDGE_ITEM = 35,
        GOTO_EDGE_ITEM = 36,
        EDGE_NEXT = 37,
        EDGE_PREVIOUS = 38,
        EDGE_GOTO = 39,
        EDGE_FIRST = 40,
        EDGE_LAST = 41,
        EDGE_GET_ANCESTOR = 42,
        EDGE_GET_COLUMN = 43,
        CELL_ITERATOR = 44,
        CELL_NEXT = 45,
        CELL_PREVIOUS = 46,
        CELL_GOTO = 47,
        CELL_GET_COLUMN = 48,
        CI_QUERY = 49,
        QUERY = 63,
        PROV_QUERY = 64,
        SET_CACHE = 65,
        NESTED_AGGR = 66,
        AGGREGATE = 67,
        GET_CHILDREN = 68,
        GET_DESCENDANTS = 69,
        CUSTOM_A = 70,
        CUSTOM_B = 71,
        CUSTOM_C = 72,
        CUSTOM_D = 73,
        CUSTOM_E = 74,
        CUSTOM_F = 75,
        KIND_COUNT = 76,
    };

    //! What the timer keeps of one kind.
    struct Entry {
        uint32_t outerStarts = 0;  //!< starts from depth 0
        uint32_t starts = 0;       //!< every start, nested ones included
        uint32_t depth = 0;        //!< current nesting
        uint32_t startClock = 0;   //!< clock at the outer start
        int32_t total = 0;         //!< clock ticks of the outer runs
        int32_t longest = 0;       //!< the longest outer run
    };

    //! An empty timer; its table of kinds out of order is the internal error.
    OVRATimer();

    //! Starts `kind` on the timer of `query`; nothing without a query or a timer.
    static void Start(OVRAQuery* query, uint32_t kind);
    //! Stops `kind` on the timer of `query`; nothing without a query or a timer.
    static void Stop(OVRAQuery* query, uint32_t kind);
    //! Starts `kind` on this timer; 76 or more is the internal error.
    void Start(uint32_t kind);
    //! Stops `kind` on this timer; a kind not running changes nothing.
    void Stop(uint32_t kind);
    //! Appends one line per entry that ran, in kind order, indented by its place in the phases.
    void Dump(I18NString& out) const;
    //! The entry of `kind` as it stands (no remapping); 76 or more is the internal error.
    const Entry& GetEntry(uint32_t kind) const;

    //! Starts a kind for the life of the scope and stops it however the scope ends.
    class Scope {
    public:
        Scope(OVRAQuery* query, uint32_t kind) : m_query(query), m_kind(kind) { Start(query, kind); }
        ~Scope() { Stop(m_query, m_kind); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        OVRAQuery* m_query;
        uint32_t m_kind;
    };

private:
    //! The entry that counts `kind`: a generic kind goes under the phase started last.
    Entry& Remap(uint32_t kind);

    int32_t m_base = 0;
    std::array<Entry, KIND_COUNT> m_entries{};
};
