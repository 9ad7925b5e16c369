// OVRATupleRef: a cursor over one tuple list. It knows its position, tells whether it is
// valid, copies out its tuple, steps forward, jumps, pushes its tuple as the evaluation
// context of a query and evaluates a program fragment there. Every list kind has its own
// cursor class; OVRANullTupleRef stands for a position of an empty set or beyond the end.
//
// A cursor refers to its list by a plain pointer and does not hold it: whoever holds the
// cursor holds the list too (a set holds its list; a view's cursor holds cursors of the
// lists the view holds). The ancestor search starts here and runs through the kinds'
// walks with an OVRAGetAncestorHelper on the caller's stack.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAReferenceCount.h"
#include "foundation/OVRAResult.h"
#include "query/OVRAQuery.h"
#include "tuples/OVRAGetAncestorHelper.h"

class OVRATupleList;

//! A cursor over one tuple list.
class OVRATupleRef : public OVRAReferenceCount {
public:
    //! A cursor at `position`; each kind's constructor sets the list.
    explicit OVRATupleRef(uint32_t position) : m_position(position) {}

    // --- the interface every kind implements, in slot order ------------------------------------
    //! The kind code of the list walked.
    virtual uint32_t ListType() = 0;
    //! A new cursor of the same kind at the same position.
    virtual BRNSmartPointer<OVRATupleRef> Clone() = 0;
    //! Steps to the next position; a cursor that is not valid stays where it is.
    virtual void operator++() = 0;
    //! Moves to `position`; at or beyond the list's size is the internal error.
    virtual void Goto(uint32_t position) = 0;
    //! The list walked.
    virtual OVRATupleList* TupleList() = 0;
    //! 1 while the position is below the list's size.
    virtual int IsValid();
    //! Copies the current tuple into `out`, DimensionCount entries.
    virtual void Tuple(BRNSmartPointer<OVRAMember>* out) = 0;
    //! Pushes the tuple's members on the query's evaluation context, the first dimension's last.
    virtual void PushQueryDomain(OVRAQuery* query) = 0;
    //! The kind's walk of the ancestor search: 0 when the search has to stop, 1 when it may
    //! go on in the rows before this list.
    virtual int GetAncestors(OVRAGetAncestorHelper& helper) = 0;

    // --- shared by every kind ----------------------------------------------------------------------
    //! The position in the list, from 0.
    uint32_t Ordinal() const { return m_position; }
    //! The dimension count of the list walked.
    uint32_t DimensionCount();
    //! The dimensions of the list walked.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out);
    //! The hierarchies of the list walked.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out);
    //! OVRATupleList::CompareTuple over the list's dimension count.
    uint32_t CompareTuple(const BRNSmartPointer<OVRAMember>* a, const BRNSmartPointer<OVRAMember>* b);
    //! The result the fragment at `position` gives with the tuple as evaluation context;
    //! `tupleSize` is not read.
    BRNSmartPointer<OVRAResult> Evaluate(OVRAQuery* query, uint32_t tupleSize, uint64_t position, int flag) {
        (void)tupleSize;
        PushQueryDomain(query);
        const DomainGuard guard{query, DimensionCount()};
        return query->EvaluateResult(position, flag);
    }
    //! The set the fragment at `position` gives with the tuple as evaluation context.
    BRNSmartPointer<OVRASet> EvaluateSet(OVRAQuery* query, uint64_t position, int keepInvalid, int heuristic);
    //! The value of the current cell with the tuple as evaluation context.
    BRNSmartPointer<OVRAResult> CellValue(OVRAQuery* query, int flag) {
        PushQueryDomain(query);
        const DomainGuard guard{query, DimensionCount()};
        return query->Query(flag);
    }
    //! Appends to `result` the ancestors of the member at `dimension` of `tuple`, which
    //! stands on this cursor's row, with the rows that show them: the outermost first, the
    //! nearest last, the member itself last unless `ancestorsOnly` is set. The caller owns
    //! the entries.
    void GetAncestors(const BRNSmartPointer<OVRAMember>* tuple, uint32_t dimension,
                      std::vector<OVRAMemberOrdinal*>& result, int ancestorsOnly);

protected:
    uint32_t m_position;
    OVRATupleList* m_list = nullptr;

private:
    //! Pops what a push put on the evaluation context, also when the evaluation raises.
    struct DomainGuard {
        OVRAQuery* query;
        uint32_t count;
        ~DomainGuard() { query->PopQueryDomains(count); }
    };
};

//! A cursor that refers to nothing: never valid, and every operation leaves it as it is.
class OVRANullTupleRef : public OVRATupleRef {
public:
    OVRANullTupleRef() : OVRATupleRef(0) {}

    uint32_t ListType() override { return 0; }
    //! The same cursor.
    BRNSmartPointer<OVRATupleRef> Clone() override { return this; }
    void operator++() override {}
    void Goto(uint32_t) override {}
    //! Null.
    OVRATupleList* TupleList() override { return nullptr; }
    int IsValid() override { return 0; }
    //! Leaves the caller's array untouched.
    void Tuple(BRNSmartPointer<OVRAMember>*) override {}
    void PushQueryDomain(OVRAQuery*) override {}
    //! The search stops at once.
    int GetAncestors(OVRAGetAncestorHelper&) override { return 0; }
    using OVRATupleRef::GetAncestors;
};
