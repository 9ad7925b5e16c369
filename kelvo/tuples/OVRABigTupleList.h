// OVRABigTupleList: the storage CreateTupleList gives a list whose expected count reaches
// the query's size limit. By then the size-limit error has been reported and the request
// will end with it; the big list lets processing go on to that end. It counts the tuples
// added, hands out cursors over them and passes the tuples to a record store outside the
// list's memory.
//
// The record store of this system (OVRABigTupleStore) keeps no records and takes no member
// references, so a big list holds none it could not give back. The list remembers the
// dimensions and hierarchies of its first tuple, so its shape can be checked without
// members. Whatever needs the tuples themselves (reading or pushing a cursor's tuple,
// ordering, hashing, searching, comparing, collecting levels) stops the request with the
// errors it already carries, the size-limit error among them, rather than hand out
// missing members; a store that keeps its records would answer the cursors instead.
//
// A big list belongs to one query on one thread; its cursors hold it by plain pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "tuples/OVRATupleList.h"
#include "tuples/OVRATupleRef.h"

//! Where a big list puts its tuples: records of one member reference per dimension, kept
//! outside the list. This system's store keeps nothing.
class OVRABigTupleStore {
public:
    //! A store for the records of `query`, `recordSize` bytes each.
    OVRABigTupleStore(OVRAQuery* query, uint32_t recordSize) : m_query(query), m_recordSize(recordSize) {}

    //! Takes the record of the next tuple; a store that keeps it owns the member references
    //! it takes. This one keeps nothing and takes no reference.
    void BigTupleStorePut(const BRNSmartPointer<OVRAMember>* record) { (void)record; }
    //! Fills `buffer` with the record at `ordinal`; this store leaves its null references.
    void BigTupleStoreFetch(uint32_t ordinal, BRNSmartPointer<OVRAMember>* buffer) {
        (void)ordinal;
        (void)buffer;
    }
    //! Gives up every record and the references it holds.
    void BigTupleStoreRelease() {}
    //! The bytes of one record.
    uint32_t RecordSize() const { return m_recordSize; }
    //! The query the records belong to.
    OVRAQuery* Query() const { return m_query; }

private:
    OVRAQuery* m_query;  //!< not owned
    uint32_t m_recordSize;
};

//! A list past the size limit: counts its tuples and keeps them in a record store.
class OVRABigTupleList : public OVRATupleList {
public:
    //! An empty list of `dimensionCount` of `connection`, with a store for the connection's
    //! current query.
    OVRABigTupleList(OVRAConnection* connection, uint32_t dimensionCount);
    //! Releases the store's records and deletes it.
    ~OVRABigTupleList() override;

    //! A new cursor at `position`, not checked here.
    BRNSmartPointer<OVRATupleRef> Goto(uint32_t position) override;
    //! Stops the request: the big list cannot be ordered.
    BRNSmartPointer<OVRATupleIndex> GetTupleIndex() override;
    uint32_t ListType() override { return BIG_TUPLE_LIST; }
    //! The dimensions of the first tuple; before any tuple the internal error.
    void GetDimensionList(BRNSmartPointer<OVRADimension>* out) override;
    //! The hierarchies of the first tuple; before any tuple the internal error.
    void GetHierarchyList(BRNSmartPointer<OVRAHierarchy>* out) override;
    //! Counts the tuple and hands it to the store; the first tuple's dimensions and
    //! hierarchies are remembered.
    void AddTuple(const BRNSmartPointer<OVRAMember>* tuple) override;
    //! Stops the request: the tuples are not at hand.
    uint32_t GetHash() override;
    //! Stops the request: the tuples are not at hand.
    int IsEqual(BRNSmartPointer<OVRATupleList> other) override;
    //! Stops the request: the tuples are not at hand.
    uint32_t FindMaxCount(uint32_t depth) override;
    //! Stops the request: the tuples are not at hand.
    void CollectLevels(std::set<OVRALevel*>& levels) override;
    //! Stops the request: the tuples are not at hand.
    int Find(const BRNSmartPointer<OVRAMember>* tuple, uint32_t first, uint32_t end,
             std::vector<uint32_t>* positions) override;
    //! "BigTL:".
    void Dump(uint32_t indent) override;
    //! Marks nothing.
    void FindCalculatedTuples(uint32_t first, uint32_t count, uint32_t offset, uint32_t size,
                              BRNSmartPointer<OVRAFlags>& calculated, BRNSmartPointer<OVRAFlags>& tagged) override;
    const char* TypeName() override { return "Big"; }

    //! The store of the tuples.
    OVRABigTupleStore& Store() { return *m_store; }
    //! Ends the request with the errors its query carries, as `operationName`; the internal
    //! error when there is no query or it carries none.
    [[noreturn]] void StopRequest(const char* operationName);

private:
    std::unique_ptr<OVRABigTupleStore> m_store;
    std::vector<BRNSmartPointer<OVRADimension>> m_dimensions;    //!< of the first tuple
    std::vector<BRNSmartPointer<OVRAHierarchy>> m_hierarchies;  //!< of the first tuple
};

//! The cursor of a big list: a position, with tuples fetched from the store.
class OVRABigTupleRef : public OVRATupleRef {
public:
    OVRABigTupleRef(OVRABigTupleList* list, uint32_t position);

    uint32_t ListType() override { return BIG_TUPLE_LIST; }
    BRNSmartPointer<OVRATupleRef> Clone() override;
    void operator++() override;
    //! Moves to `position`; past the end is the internal error.
    void Goto(uint32_t position) override;
    OVRATupleList* TupleList() override { return m_list; }
    //! The record at the position; a record the store cannot give stops the request.
    void Tuple(BRNSmartPointer<OVRAMember>* out) override;
    //! Pushes the record's members from the last dimension to the first; a record the store
    //! cannot give stops the request.
    void PushQueryDomain(OVRAQuery* query) override;
    //! 0: the search stops.
    int GetAncestors(OVRAGetAncestorHelper& helper) override;
    using OVRATupleRef::GetAncestors;

private:
    OVRABigTupleList* List() const { return static_cast<OVRABigTupleList*>(m_list); }
    //! The record at the position, every member present, into `out`; else the request stops.
    void Fetch(BRNSmartPointer<OVRAMember>* out, const char* operationName);
};

//! `list` as a big list; another kind is the internal error.
BRNSmartPointer<OVRABigTupleList> BigTupleListPtr(const BRNSmartPointer<OVRATupleList>& list);
//! `cursor` as a big-list cursor; another kind is the internal error.
BRNSmartPointer<OVRABigTupleRef> BigTupleRefPtr(const BRNSmartPointer<OVRATupleRef>& cursor);
