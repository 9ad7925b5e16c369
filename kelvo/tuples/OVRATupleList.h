// OVRATupleList: the abstract ordered list of tuples that every set value holds. A tuple
// is one member per dimension of the list, in dimension order; an ordinal is a position in
// the list counted from 0. Each kind stores its tuples its own way (single, simple, tree
// and big lists) or shows other lists without copying them (filtered, union, crossjoin
// and members lists); cursors (OVRATupleRef) walk a list and tuple indexes
// (OVRATupleIndex) order it.
//
// The base class keeps the fields every kind shares (connection, size, dimension count,
// cached hash, serial number) and implements the set algebra once on top of the
// interface: distinct, intersection, difference, subset, hierarchize, filter, the copy of
// a view into a concrete list and the searches the storing kinds share. Set operations
// never change the receiver; they answer the receiver itself, a new list, a view or
// nothing (an empty set).
//
// A list belongs to one connection and is used by one thread at a time. Lists are counted
// objects held through BRNSmartPointer; once a list has been handed to a set, only the
// storing kinds' AddTuple, while the list is still being built, changes it.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAElement.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAReferenceCount.h"

class OVRAConnection;
class OVRAFlags;
class OVRAGetAncestorHelper;
class OVRAQuery;
class OVRATupleIndex;
class OVRATupleRef;

//! Kind codes of the tuple lists, as ListType answers them.
enum OVRATupleListType_e : uint32_t {
    SIMPLE_TUPLE_LIST = 0,     //!< one-dimension tuples in a member array
    SINGLE_TUPLE_LIST = 1,     //!< exactly one tuple
    UNION_TUPLE_LIST = 2,      //!< its parts one after the other
    CROSSJOIN_TUPLE_LIST = 3,  //!< the crossjoin of its factors
    TREE_TUPLE_LIST = 4,       //!< tuples sharing their common prefixes in a tree
    BIG_TUPLE_LIST = 5,        //!< a list past the size limit: counts, stores nothing
    FILTERED_TUPLE_LIST = 6,   //!< a window of another list with tuples hidden
    MEMBERS_TUPLE_LIST = 7,    //!< the members of an element, listed when first used
};

//! The abstract ordered list of tuples of a set.
class OVRATupleList : public OVRAReferenceCount {
public:
    //! A list of `connection` with the next serial number, empty and of no dimension yet.
    explicit OVRATupleList(OVRAConnection* connection);
    //! Forgets the connection.
    ~OVRATupleList() override;
    OVRATupleList(const OVRATupleList&) = delete;
    OVRATupleList& operator=(const OVRATupleList&) = delete;

    // --- the interface every kind implements, in slot order ------------------------------------
    //! A new cursor of the list's kind at `position`.
    virtual BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) = 0;
    //! An ordering of the list: views copy themselves into a concrete list and answer its
    //! index; storing kinds answer their own.
    virtual BRNSmartPointer<OVRATupleIndex> GetTupleIndex();
    //! The kind code (OVRATupleListType_e).
    virtual uint32_t ListType() = 0;
    //! The number of tuples.
    virtual uint32_t Size();
    //! The number of members per tuple.
    virtual uint32_t DimensionCount();
    //! Fills entry i of `out` (DimensionCount entries) with the dimension of dimension i.
    virtual void GetDimensionList(BRNSmartPointer<OVRADimension>* out) = 0;
    //! Fills entry i of `out` (DimensionCount entries) with the hierarchy of dimension i.
    virtual void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) = 0;
    //! Appends a tuple of DimensionCount members; only the storing kinds can (internal error here).
    virtual void AddTuple(const BRNSmartPointer<OVRAMember>* tuple);
    //! The member at `dimension` of the tuple at `ordinal`; only kinds with random access
    //! answer it (internal error here).
    virtual BRNSmartPointer<OVRAMember> Member(uint32_t ordinal, uint32_t dimension);
    //! Copies the tuple at `ordinal` into `out`; only kinds with random access can (internal error here).
    virtual void Tuple(uint32_t ordinal, BRNSmartPointer<OVRAMember>* out);
    //! A new concrete list of the tuples in hierarchical order, backwards when `reverse` is set.
    virtual BRNSmartPointer<OVRATupleList> Hierarchize(OVRAQuery* query, int reverse);
    //! The first occurrence of each tuple, in list order. The list must not be empty.
    virtual BRNSmartPointer<OVRATupleList> Distinct();
    //! The tuples that `other` holds too: every copy when `all` is 1, else the first. Neither
    //! list may be empty.
    virtual BRNSmartPointer<OVRATupleList> Intersect(BRNSmartPointer<OVRATupleList> other, int all);
    //! The tuples that `other` does not hold: every copy when `all` is 1, else the first.
    //! Neither list may be empty.
    virtual BRNSmartPointer<OVRATupleList> Difference(BRNSmartPointer<OVRATupleList> other, int all);
    //! A new concrete list of the `count` tuples from `first` on; the run must lie in the list.
    virtual BRNSmartPointer<OVRATupleList> Subset(uint32_t first, uint32_t count);
    //! The hash of the contents, computed once: never 0.
    virtual uint32_t GetHash();
    //! 1 when `other` holds the same tuples in a list of the same kind.
    virtual int IsEqual(BRNSmartPointer<OVRATupleList> other) = 0;
    //! The largest number of members held side by side under one common prefix at `depth`;
    //! 0 for kinds that keep no such structure.
    virtual uint32_t FindMaxCount(uint32_t depth) = 0;
    //! Inserts the level of each member whose hierarchy is not parent-child.
    virtual void CollectLevels(std::set<OVRALevel*>& levels) = 0;
    //! The list with the tuples of the window from `offset` on hidden where `flags` has a
    //! clear bit: the receiver when every bit is set, null when nothing stays.
    virtual BRNSmartPointer<OVRATupleList> ApplyFilter(uint32_t offset, BRNSmartPointer<OVRAFlags> flags);
    //! 1 when `tuple` occurs at an ordinal in [first, end), a null member matching any
    //! member; the ordinals found are appended to `positions` when given.
    virtual int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                     std::vector<uint32_t>* positions) = 0;
    //! Appends the lists the list is made of (the receiver here) and reports the bit set of
    //! a filter over them (none here).
    virtual void Decompose(BRNSmartPointer<OVRAFlags>& flags, std::vector<BRNSmartPointer<OVRATupleList>>& lists);
    //! 1 when every member has the same parent; 0 here.
    virtual int HasCommonParent();
    //! 1 when some member is calculated; 0 here.
    virtual int HasCalculation();
    //! Prints the list to standard output, indented by ". " per level.
    virtual void Dump(uint32_t indent);
    //! For the ordinals first to first + count - 1, sets bit offset + (p - first) of
    //! `calculated` when the tuple holds a member whose calculation is suppressed, and of
    //! `tagged` when it also holds a tagged member; a null bit set is made with `size` bits
    //! when a bit has to be set.
    virtual void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                                      BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) = 0;
    //! The type name of the kind ("Simple", "Tree", ...).
    virtual const char* TypeName() = 0;

    // --- shared by every kind ----------------------------------------------------------------------
    //! The construction serial number: 1 for the first list of the process.
    uint32_t Serial() const { return m_serial; }
    //! The connection the list belongs to.
    OVRAConnection* Connection() const { return m_connection; }
    //! Prints `list` with Dump (0).
    static void Dump2(OVRATupleList* list);

    // --- factories ---------------------------------------------------------------------------------
    //! An empty list of `dimensionCount` to be filled with AddTuple, in the storage that
    //! suits `expectedCount` tuples: a simple list for one dimension, else a tree, while the
    //! count stays below the current query's size limit; past it the size-limit error is
    //! reported and a big list stands in. Without a current query, the internal error.
    static BRNSmartPointer<OVRATupleList> CreateTupleList(OVRAConnection* connection, uint32_t dimensionCount,
                                                          uint32_t expectedCount);
    //! The crossjoin of `factors`, in order; no factor is the internal error.
    static BRNSmartPointer<OVRATupleList> CreateCrossjoinTupleList(std::vector<BRNSmartPointer<OVRATupleList>>& factors);
    //! The tuples of `parts` one after the other, repeats kept: one simple list copying them
    //! when every part is a one-dimension simple or single list, else a union view. No part,
    //! or parts of different dimension counts, is the internal error.
    static BRNSmartPointer<OVRATupleList> CreateUnionTupleList(std::vector<BRNSmartPointer<OVRATupleList>>& parts);
    //! The members of `element` (a dimension, hierarchy, level or depth), at most
    //! `memberLimit`, listed when first needed.
    static BRNSmartPointer<OVRATupleList> CreateMembersTupleList(OVRAConnection* connection,
                                                                 BRNSmartPointer<OVRAElement> element,
                                                                 uint32_t memberLimit);
    //! Reports the size-limit error of `operationName`, with `number` as its number, to the
    //! current query of `connection`: recorded while a request is processed (unless one is
    //! recorded already), else raised. Without a current query it is the internal error.
    static void ReportSizeLimit(OVRAConnection* connection, const char* operationName, int number);

    // --- helpers of the kinds ----------------------------------------------------------------------
    //! 0 when the first `n` members of `a` and `b` agree (the same pointer or IsEqual), else
    //! the 1-based first dimension where they do not; a null member agrees with nothing.
    static uint32_t CompareTuple(uint32_t n, const BRNSmartPointer<OVRAMember>* a, const BRNSmartPointer<OVRAMember>* b);
    //! Orders two tuples over `n` dimensions by member order: the first non-zero Compare.
    static int CompareMembers(uint32_t n, const BRNSmartPointer<OVRAMember>* a, const BRNSmartPointer<OVRAMember>* b);
    //! The search of a storing kind over `order`, its ordinals in default order: 1 when
    //! `tuple` occurs at an ordinal in [first, end), its first null member and every
    //! member after it matching any member; the ordinals found in that range are appended
    //! to `positions` when given.
    int IndexedFind(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
                    const std::vector<uint32_t>& order, std::vector<uint32_t>* positions);
    //! Fills `out`, in hierarchy order, with a member list that covers every valid,
    //! uncalculated member of the list at `dimension`: their common ancestor's descendants
    //! (picked by `flags`, or by what the levels present need when 0), else the common
    //! level's or the hierarchy's members. 1.
    int GetDescendantsForCommonParent(int dimension, std::vector<BRNSmartPointer<OVRAMember>>& out, uint32_t flags);
    //! Registers `cursor` with an ancestor search: the internal error unless the search accepts it.
    static void Prepare(OVRAGetAncestorHelper& helper, OVRATupleRef* cursor);

protected:
    OVRAConnection* m_connection;
    uint32_t m_size = 0;
    uint32_t m_dimensionCount = 0;
    uint32_t m_hash = 0;  //!< 0 until GetHash computes it
    uint32_t m_serial;
};
