// The state of one ancestor search and the ordinal translations of the views it passes
// through. The search serves result delivery: for a tuple on an edge it walks backwards
// through the edge's list from the tuple's row and collects the rows where the ancestors
// of one of its members appear. Each list kind walks its own rows and hands each row's
// member to Update; views put an OVRAOrdinalAdjuster on the helper's stack so that the
// rows found below them are reported in their own ordinals, and move the dimension offset
// when the searched dimension lies in one of their factors.
//
// Helper and adjusters live on the stack of the one call that searches. The entries the
// search appends are new member-ordinal pairs that the caller owns and deletes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRAMember.h"

class OVRAOrdinalAdjuster;
class OVRATupleList;
class OVRATupleRef;

//! A member paired with an ordinal: an ancestor the search found, with the row that shows it.
class OVRAMemberOrdinal {
public:
    OVRAMemberOrdinal(BRNSmartPointer<OVRAMember> member, uint32_t ordinal)
        : m_member(std::move(member)), m_ordinal(ordinal) {}

    //! The member.
    const BRNSmartPointer<OVRAMember>& GetMember() const { return m_member; }
    //! The ordinal.
    uint32_t GetOrdinal() const { return m_ordinal; }
    //! Replaces the ordinal.
    void SetOrdinal(uint32_t ordinal) { m_ordinal = ordinal; }

private:
    BRNSmartPointer<OVRAMember> m_member;
    uint32_t m_ordinal;
};

//! The state of one ancestor search.
class OVRAGetAncestorHelper {
public:
    //! A search for the ancestors of `tuple`'s member at `dimension` (of `dimensionCount`),
    //! appending to `result`.
    OVRAGetAncestorHelper(std::vector<OVRAMemberOrdinal*>& result, const BRNSmartPointer<OVRAMember>* tuple,
                          uint32_t dimension, int ancestorsOnly, uint32_t dimensionCount);
    OVRAGetAncestorHelper(const OVRAGetAncestorHelper&) = delete;
    OVRAGetAncestorHelper& operator=(const OVRAGetAncestorHelper&) = delete;

    //! Moves the dimension offset by `delta`; below 0 or to the dimension count or beyond is
    //! the internal error.
    void OffsetDimension(int delta);
    //! The searched dimension counted within the list now walked.
    uint32_t RelativeDimension() const { return m_dimension - m_dimensionOffset; }
    //! How many dimensions of the searched tuple precede the list now walked.
    uint32_t DimensionOffset() const { return m_dimensionOffset; }
    //! 1 when the tuple at `cursor` agrees with the searched one on every dimension before
    //! the searched dimension.
    int Accepts(OVRATupleRef* cursor);
    //! One row: `member` at ordinal `ordinal` of the list walked, standing for `count` rows.
    //! 0 when the search has to stop, 1 when it goes on.
    int Update(const BRNSmartPointer<OVRAMember>& member, uint32_t ordinal, uint32_t count);

private:
    friend class OVRAOrdinalAdjuster;

    //! Whether the next row may match the candidate itself.
    int OrSelf() const;

    std::vector<OVRAMemberOrdinal*>& m_result;
    const BRNSmartPointer<OVRAMember>* m_tuple;
    uint32_t m_dimension;
    int m_ancestorsOnly;
    int m_lastDimension;
    BRNSmartPointer<OVRAMember> m_candidate;
    uint32_t m_dimensionCount;
    uint32_t m_dimensionOffset = 0;
    std::vector<BRNSmartPointer<OVRAMember>> m_scratch;
    std::vector<OVRAOrdinalAdjuster*> m_adjusters;  //!< innermost on top
    int m_lastWasPush = 0;
};

//! Turns ranges of ordinals of a list walked below a view into the view's own ordinals;
//! it is on the helper's stack for as long as it lives.
class OVRAOrdinalAdjuster {
public:
    //! Pushes the adjuster of `list`'s ordinals on `helper`'s stack.
    OVRAOrdinalAdjuster(OVRAGetAncestorHelper& helper, BRNSmartPointer<OVRATupleList> list);
    //! Pops the top of the stack.
    virtual ~OVRAOrdinalAdjuster();
    OVRAOrdinalAdjuster(const OVRAOrdinalAdjuster&) = delete;
    OVRAOrdinalAdjuster& operator=(const OVRAOrdinalAdjuster&) = delete;

    //! Turns [first, first + count) of the list walked into the same rows in the view's
    //! ordinals; count 0 when none of them is visible.
    virtual void Adjust(uint32_t& first, uint32_t& count) = 0;
    //! The view whose ordinals the adjuster produces.
    OVRATupleList* List() const { return m_list.get(); }

protected:
    OVRAGetAncestorHelper& m_helper;
    BRNSmartPointer<OVRATupleList> m_list;
};
