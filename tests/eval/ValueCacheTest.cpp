// Value caches of constant expressions over a domain stack of in-memory members: the context
// key, the limits and the eviction of the least recently used entry, the permanence of
// entries made before execution, which values are stored and how (sets copied in and out),
// a second value for one context, and how lookups and stores match null and invalid members.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eval/OVRAConstantExpression.h"
#include "foundation/OVRAAggregateMember.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAResult.h"
#include "foundation/OVRAStringIds.h"
#include "query/QueryFixtures.h"
#include "support/FlagCube.h"
#include "support/MemberDoubles.h"
#include "support/RaisedError.h"
#include "tuples/OVRASet.h"

namespace {

using Members = std::vector<BRNSmartPointer<OVRAMember>>;

//! A member of a hierarchy of the cube whose validity and hash the test chooses.
class StandInMember : public MemberDouble {
public:
    // Validity is an int, 1 for valid and 0 for invalid, and the hash is answered as given, so a
    // test can give two distinct members equal hashes or pick hashes whose sum passes 32 bits.
    StandInMember(OVRAHierarchy* hierarchy, int valid, uint32_t hash)
        : MemberDouble(hierarchy, "stand-in"), m_valid(valid), m_hash(hash) {}
    int IsValid() override { return m_valid; }
    uint32_t GetHashIndex() override { return m_hash; }

private:
    int m_valid;
    uint32_t m_hash;
};

//! Value-cache limits in the in-memory provider's configuration, until destroyed.
class CacheLimits : public querytest::ScopedConfiguration {
public:
    // Both limits are written as text under their keys, the entry limit first and the size limit
    // second. The tests that need limits construct this before they make their query.
    CacheLimits(int entryLimit, int sizeLimit)
        : ScopedConfiguration({{querytest::word(OVRAStr::ValueCacheEntryLimitKey), std::to_string(entryLimit)},
                               {querytest::word(OVRAStr::ValueCacheSizeKey), std::to_string(sizeLimit)}},
                              MemConnection::PROVIDER) {}
};

// Fixture that drives an expression's cache as an evaluation would: Context sets the domain stack,
// Expression makes an expression with chosen unit kinds, Evaluate pairs a lookup with a store, and
// Fronts shows the order of the entries. With the kinds "RDD" only the first unit enters the key,
// so a context of one product member is enough to tell entries apart.
class ValueCache : public flagcube::FlagCubeTest {
protected:
    //! An expression of `q` with the kinds given as letters per unit ("RUD").
    static OVRAConstantExpression* Expression(OVRAQuery& q, uint32_t id, const std::string& kinds) {
        // Each test gives every expression of a query its own id, so no two cases share a cache.
        OVRAConstantExpression* e = q.NewConstantExpression(id);
        // The position of a letter in "UDR" is its kind: U is 0, D is 1 and R is 2, so "RUD" sets
        // units 0, 1 and 2 to the kinds 2, 0 and 1. Other letters are not checked; find would
        // answer npos, which the cast turns into 0xFFFFFFFF.
        for (uint32_t i = 0; i < kinds.size(); ++i)
            e->GetDimFlag()->SetKind(i, static_cast<uint32_t>(std::string("UDR").find(kinds[i])));
        return e;
    }

    //! Makes `members` the domain stack of `q`.
    static void Context(OVRAQuery& q, const Members& members) {
        // The whole stack is popped first, so no member of an earlier context can enter the next
        // key. Members are then pushed in the order given, which makes the last one the innermost.
        q.PopQueryDomains(static_cast<unsigned>(q.GetDomainStack().size()));
        for (const auto& member : members) q.PushQueryDomain(member);
    }

    // Each call makes a new result of scale 0, so two calls with one value give equal but distinct
    // objects. Tests that compare pointers rely on this.
    BRNSmartPointer<OVRAElement> Number(int value) { return new OVRANumericResult(&connection, value, 0); }

    //! A lookup in the current context, then (on a miss) the store of `value`: what the
    //! program's pair of operations does. Answers whether the lookup hit.
    static bool Evaluate(OVRAQuery& q, OVRAConstantExpression* e, const BRNSmartPointer<OVRAElement>& value,
                         int heuristic = 0) {
        BRNSmartPointer<OVRAElement> cached;
        // The hit counter decides, not `cached`: an entry can exist without a value, and a lookup
        // that finds it is a hit that leaves `cached` null.
        const uint32_t hits = e->GetHits();
        q.GetValue(cached, e, heuristic);
        if (e->GetHits() > hits) return true;
        // The store uses the same stack and heuristic as the lookup before it, so both work on the
        // same context.
        q.AddValue(e, value, heuristic);
        return false;
    }

    //! A context key over the units of the query (by hierarchy when `multi`) whose kinds are
    //! given as letters, the stack it is built over and the members it should hold.
    struct KeyCase {
        const char* name;
        bool multi;
        const char* kinds;
        // Outermost member first, as Context pushes them.
        Members stack;
        // In the order of the units, not of the stack, and empty when no unit contributes a
        // member.
        Members key;
    };
    //! Builds each case's key with a new expression of its query and checks it and its hash.
    template <size_t N>
    void ExpectKeys(const KeyCase (&cases)[N], OVRAQuery& query, OVRAQuery& multi) {
        for (const KeyCase& c : cases) {
            OVRAQuery& q = c.multi ? multi : query;
            // The counter is raised for each case and keeps its value between calls, so ids do not
            // repeat even when two cases use the same query.
            OVRAConstantExpression* e = Expression(q, ++m_expressionId, c.kinds);
            Members key{tea};  // replaced, not appended to
            const uint32_t hash = e->BuildKey(c.stack, key);
            // The expected hash is the plain sum of the members' hashes in 32 unsigned bits, so it
            // wraps just as the key's hash must. A member that fills two units is added twice.
            uint32_t expected = 0;
            for (const auto& member : c.key) expected += member->GetHashIndex();
            EXPECT_EQ(key, c.key) << c.name;
            EXPECT_EQ(hash, expected) << c.name;
        }
    }

    //! The first member of each entry's context, front first.
    static std::vector<OVRAMember*> Fronts(const OVRAConstantExpression* e) {
        std::vector<OVRAMember*> fronts;
        // An entry without a context shows as null instead of being left out, so the list has one
        // element per entry. Raw pointers let a test compare it with the cube's members directly.
        for (const OVRACacheResult& entry : e->GetCache())
            fronts.push_back(entry.m_context.empty() ? nullptr : entry.m_context.front().get());
        return fronts;
    }

private:
    uint32_t m_expressionId = 0;
};

// A unit of kind D stays out of the key; R and U both take part. In the "RUD" case the stack holds
// north before tea, but the key is tea, north because products come before regions in the unit
// list. With tea, north, coffee the inner coffee hides tea.
TEST_F(ValueCache, TheKeyTakesTheInnermostMemberOfEveryUnitNotFixed) {
    // These two hashes add up to 0x100000010, which leaves 0x10 in 32 bits. The members belong to
    // different hierarchies, so both enter the key.
    BRNSmartPointer<OVRAMember> high(new StandInMember(products, 1, 0xFFFFFFF0u));
    BRNSmartPointer<OVRAMember> higher(new StandInMember(regions, 1, 0x20u));
    const KeyCase cases[] = {
        {"every unit fixed", false, "DDD", {tea, north, units}, {}},
        {"innermost member", false, "RDD", {tea, north, coffee}, {coffee}},
        {"units in list order, measures fixed", false, "RUD", {north, tea, units}, {tea, north}},
        {"a unit without a member adds nothing", false, "RRU", {tea}, {tea}},
        {"empty stack", false, "RRR", {}, {}},
        {"the hash wraps", false, "RRD", {high, higher}, {high, higher}},
        {"by hierarchy", true, "DRUU", {brand, tea}, {brand}},
        {"by hierarchy, two of one dimension", true, "RRDD", {brand, tea, north}, {tea, brand}},
    };
    auto query = MakeQuery();
    // This query has a unit per hierarchy, so tea and brand fill separate units and neither hides
    // the other; hence the four kind letters in its cases.
    auto multi = MakeMultiQuery();
    ExpectKeys(cases, *query, *multi);
    // Checks the constants themselves, so that a later change of either hash cannot turn the
    // wrapping case into an ordinary sum unnoticed.
    EXPECT_EQ(0xFFFFFFF0u + 0x20u, 0x10u) << "the sum the wrapping case expects";
}

// An aggregate member counts for the hierarchies of its set's members, so one member may stand at
// several positions of a key. With south, coffee, both on the stack it is innermost for products
// and regions, and the key is both, both.
TEST_F(ValueCache, AnAggregateMemberTakesEveryUnitItsSetSpans) {
    auto query = MakeQuery();
    auto multi = MakeMultiQuery();
    // An aggregate member of `q` over the one tuple of `members`, named by a calculated
    // member of serial `serial` so that its hash is not 0.
    auto aggregate = [](OVRAQuery& q, Members members, unsigned serial) -> BRNSmartPointer<OVRAMember> {
        // The calculated member has no expression; it is there to give the aggregate a name and a
        // hash.
        BRNSmartPointer<OVRACalculatedMember> name(
            new OVRACalculatedMember(&q, "Agg", 1, serial, BRNSmartPointer<OVRAElement>()));
        return new OVRAAggregateMember(&q, name, new OVRASet(&q, std::move(members), 1));
    };
    // Serials 1 to 4 keep the four aggregates apart.
    const BRNSmartPointer<OVRAMember> both = aggregate(*query, {tea, north}, 1);
    const BRNSmartPointer<OVRAMember> ofTea = aggregate(*query, {tea}, 2);
    const BRNSmartPointer<OVRAMember> ofBrand = aggregate(*query, {brand}, 3);
    // Built over the multi-hierarchy query, because the case that uses it builds its key there.
    const BRNSmartPointer<OVRAMember> ofBrandByHierarchy = aggregate(*multi, {brand}, 4);
    // An aggregate is hidden unit by unit: coffee inside the set of tea takes the products unit
    // alone. The two brand cases differ only in their units: by dimension the brand set replaces
    // tea, by hierarchy tea keeps its own position beside it.
    const KeyCase cases[] = {
        {"innermost, for both its units", false, "RRD", {south, coffee, both}, {both, both}},
        {"outer, for the unit left", false, "RRD", {ofTea, north}, {ofTea, north}},
        {"hidden by an inner member", false, "RRD", {ofTea, coffee}, {coffee}},
        {"a fixed unit stays out", false, "DRD", {both}, {both}},
        {"by dimension, another hierarchy's set", false, "RRD", {tea, ofBrand}, {ofBrand}},
        {"by hierarchy, only its own", true, "RRDD", {tea, ofBrandByHierarchy}, {tea, ofBrandByHierarchy}},
    };
    ExpectKeys(cases, *query, *multi);
}

// Without configured limits the cache holds three entries here. After tea, coffee and juice the
// order is juice, coffee, tea; the hit on tea makes it tea, juice, coffee, so the store for cocoa
// pushes out coffee and not tea, the oldest.
TEST_F(ValueCache, OutsideAHeuristicTheFourthContextEvictsTheLeastRecentlyUsed) {
    auto query = MakeQuery();
    OVRAConstantExpression* e = Expression(*query, 1, "RDD");
    for (MemMember* m : {tea, coffee, juice}) {
        Context(*query, {m});
        EXPECT_FALSE(Evaluate(*query, e, Number(1)));
    }
    Context(*query, {tea});
    EXPECT_TRUE(Evaluate(*query, e, Number(1))) << "tea moves to the front";
    Context(*query, {cocoa});
    EXPECT_FALSE(Evaluate(*query, e, Number(1)));
    EXPECT_EQ(Fronts(e), (std::vector<OVRAMember*>{cocoa, tea, juice})) << "coffee was the least recently used";
    // Only lookups count as calls: three first misses, the hit on tea and the miss on cocoa.
    // Stores add nothing.
    EXPECT_EQ(e->GetCalls(), 5u);
    EXPECT_EQ(e->GetHits(), 1u);
    EXPECT_EQ(e->GetMisses(), 4u);
    Context(*query, {coffee});
    EXPECT_FALSE(Evaluate(*query, e, Number(1))) << "evicted, so evaluated again";
}

// MaxCacheSize answers 1 once the limit is reached. With two entries and limits of 2 and 5, the
// entry limit is reached and the size limit is not, so the answer shows which limit was applied.
TEST_F(ValueCache, TheLimitIsTheEntryLimitWheneverAUnitIsDependent) {
    CacheLimits limits(2, 5);
    auto query = MakeQuery();
    OVRAConstantExpression* dependent = Expression(*query, 1, "RDD");
    OVRAConstantExpression* fixed = Expression(*query, 2, "DDD");
    for (OVRAConstantExpression* e : {dependent, fixed})
        for (uint32_t hash : {1u, 2u}) {
            // Only the hash is set. Entries are inserted directly, without a domain stack, because
            // this test needs their number and not their contexts.
            OVRACacheResult entry;
            entry.m_hash = hash;
            e->InsertCacheResult(0, &entry);
        }
    EXPECT_EQ(dependent->MaxCacheSize(0), 1);
    EXPECT_EQ(dependent->MaxCacheSize(1), 1) << "no heuristic counts the dependent unit";
    EXPECT_EQ(fixed->MaxCacheSize(0), 1);
    EXPECT_EQ(fixed->MaxCacheSize(1), 0) << "inside a heuristic, up to the size limit";
    // The size stays at 2, so a null entry neither adds an element nor removes one.
    fixed->InsertCacheResult(0, nullptr);
    EXPECT_EQ(fixed->GetCache().size(), 2u) << "a null entry inserts nothing";
}

// Until SetExecuted, entries of a persistent cache are marked permanent and may not be evicted.
// With tea, coffee and juice in place there is nothing to remove for cocoa, so the new entry is
// the one given up.
TEST_F(ValueCache, EntriesBeforeExecutionOfAPersistentCacheAreKeptForGood) {
    auto query = MakeQuery();
    OVRAConstantExpression* e = Expression(*query, 1, "RDD");
    e->SetPersistentCache(1);
    // The answers of Evaluate are not checked here; the list of entries below shows what was kept.
    for (MemMember* m : {tea, coffee, juice, cocoa}) {
        Context(*query, {m});
        Evaluate(*query, e, Number(1));
    }
    EXPECT_EQ(Fronts(e), (std::vector<OVRAMember*>{juice, coffee, tea})) << "the fourth is dropped, not the first";
    for (const OVRACacheResult& entry : e->GetCache()) EXPECT_EQ(entry.m_permanent, 1);

    // From here on new entries are ordinary ones, while those already made keep their permanent
    // mark.
    query->SetExecuted(1);
    Context(*query, {cocoa});
    EXPECT_FALSE(Evaluate(*query, e, Number(1)));
    // The three permanent entries already fill the limit, yet the new one is added, which gives
    // four.
    EXPECT_EQ(Fronts(e), (std::vector<OVRAMember*>{cocoa, juice, coffee, tea})) << "past the limit";
    EXPECT_EQ(e->GetCache().front().m_permanent, 0);
    Context(*query, {coffee});
    EXPECT_TRUE(Evaluate(*query, e, Number(1)));
    // Cocoa is not the last entry of the list, so the purge has to pass over permanent entries to
    // find one it may remove. It answers 1 when it removed something and 0 when only permanent
    // entries are left.
    EXPECT_EQ(e->PurgeCacheResult(), 1) << "cocoa, the one entry that may go";
    EXPECT_EQ(e->PurgeCacheResult(), 0);
    EXPECT_EQ(e->GetCache().size(), 3u);
}

// A limit of zero must lead to repeated evaluation, not to an error, both for a cache that would
// keep its entries for good and for an ordinary one.
TEST_F(ValueCache, AnEntryLimitOfZeroNeverFailsAQuery) {
    CacheLimits limits(0, 0);
    auto query = MakeQuery();
    OVRAConstantExpression* persistent = Expression(*query, 1, "RDD");
    persistent->SetPersistentCache(1);
    OVRAConstantExpression* plain = Expression(*query, 2, "RDD");
    Context(*query, {tea});
    // The second round repeats the same context, so it would hit if the first had left anything
    // behind.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(Evaluate(*query, persistent, Number(1))) << "nothing is kept before execution";
        EXPECT_TRUE(persistent->GetCache().empty());
    }
    // Outside a persistent cache the lookup's entry is kept, so one context is remembered
    // until the next context's miss purges it.
    EXPECT_FALSE(Evaluate(*query, plain, Number(1)));
    EXPECT_TRUE(Evaluate(*query, plain, Number(1)));
    Context(*query, {coffee});
    EXPECT_FALSE(Evaluate(*query, plain, Number(1)));
    // Only one entry is left: the miss for coffee removed tea's entry before its own was added.
    EXPECT_EQ(Fronts(plain), (std::vector<OVRAMember*>{coffee}));
}

// A value that cannot be stored still leaves the entry its lookup made, but without a value. The
// next lookup therefore counts as a hit and answers null, and the caller has to allow for that.
TEST_F(ValueCache, OnlyMembersAndNumbersAreStored) {
    struct Case {
        const char* name;
        BRNSmartPointer<OVRAElement> value;
        bool stored;
    };
    const Case cases[] = {
        {"number", Number(42), true},
        {"member", BRNSmartPointer<OVRAElement>(coffee), true},
        {"text", new OVRAStringResult(&connection, "tea"), false},
        {"date", new OVRADateResult(&connection, 20240131), false},
        {"empty", new OVRAEmptyResult(&connection, 1), false},
    };
    auto query = MakeQuery();
    Context(*query, {tea});
    uint32_t id = 0;
    for (const Case& c : cases) {
        // A new expression per case keeps the hit count at 0 before the first lookup, so the check
        // for exactly one hit holds for each.
        OVRAConstantExpression* e = Expression(*query, ++id, "RDD");
        EXPECT_FALSE(Evaluate(*query, e, c.value)) << c.name;
        BRNSmartPointer<OVRAElement> cached;
        query->GetValue(cached, e, 0);
        EXPECT_EQ(e->GetHits(), 1u) << c.name << ": a hit, even without a value";
        if (!c.stored) {
            EXPECT_EQ(cached, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(cached, nullptr) << c.name;
        if (c.value->GetType() == MEMBER_ELEMENT) {
            EXPECT_EQ(cached, c.value) << "a member is kept as it is";
        } else {
            EXPECT_NE(cached, c.value) << "a number is copied";
            // The copy is another object, so the values are compared, and 0 means equal.
            EXPECT_EQ(cached->ResultPtr()->Compare(c.value->ResultPtr(), 0), 0);
        }
    }
    // AddValue is called without a lookup before it, so the empty cache afterwards shows that the
    // error is raised before any entry is inserted.
    OVRAConstantExpression* e = Expression(*query, ++id, "RDD");
    EXPECT_EQ(InternalErrorOf([&] { query->AddValue(e, BRNSmartPointer<OVRAElement>(product), 0); }),
              "OVRAQuery::AddValue");
    EXPECT_TRUE(e->GetCache().empty());
}

// A set can be changed by whoever holds it, so it is copied on the way in and again on each hit.
// Sharing one object would let a caller alter what later lookups of the same context answer.
TEST_F(ValueCache, ASetIsStoredOnceAndEveryHitAnswersACopyOfItsOwn) {
    auto query = MakeQuery();
    Context(*query, {tea});
    OVRAConstantExpression* e = Expression(*query, 1, "RDD");
    // Two members passed with 0 make a set of two tuples of one member each, which is why the row
    // counts below are 2.
    BRNSmartPointer<OVRASet> value(new OVRASet(query.get(), Members{tea, coffee}, 0));
    EXPECT_FALSE(Evaluate(*query, e, value));
    // This reads the cached object itself, without a lookup, so the hits counted below come only
    // from the two GetValue calls.
    const BRNSmartPointer<OVRAElement> stored = e->GetCache().front().m_value;
    ASSERT_NE(stored, nullptr) << "a set is stored";
    EXPECT_NE(stored, BRNSmartPointer<OVRAElement>(value)) << "the cache keeps a set of its own";
    // Emptying the set after the store would empty the cached one too if the two shared their
    // tuples.
    value->Clear();
    EXPECT_EQ(stored->SetPtr()->GetRowCount(), 2u) << "the caller's set is the caller's to change";

    BRNSmartPointer<OVRAElement> first;
    BRNSmartPointer<OVRAElement> second;
    query->GetValue(first, e, 0);
    query->GetValue(second, e, 0);
    EXPECT_EQ(e->GetHits(), 2u);
    EXPECT_EQ(e->GetCache().size(), 1u);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, stored);
    EXPECT_NE(first, second) << "each hit answers a new copy";
    ASSERT_EQ(first->GetType(), SET_ELEMENT);
    EXPECT_EQ(first->SetPtr()->Query(), query.get());
    EXPECT_EQ(first->SetPtr()->IsEqual(BRNSmartPointer<OVRASet>(stored->SetPtr())), 1);

    BRNSmartPointer<OVRASet> changed(first->SetPtr());
    // The set is its own target here: it is cut to its first tuple in place, from two rows to one.
    changed->Head(changed, 1);
    ASSERT_EQ(changed->GetRowCount(), 1u);
    EXPECT_EQ(stored->SetPtr()->GetRowCount(), 2u) << "changing a copy leaves the cached set";
    EXPECT_EQ(second->SetPtr()->GetRowCount(), 2u) << "and the other copy";
    // Built anew, because `value` was cleared above and can no longer serve for comparison.
    BRNSmartPointer<OVRASet> expected(new OVRASet(query.get(), Members{tea, coffee}, 0));
    EXPECT_EQ(stored->SetPtr()->IsEqual(expected), 1) << "the cached set keeps its tuples and their order";
}

// A store for a context that already has a value checks the two against each other: equal values
// pass without a second entry, differing ones raise the internal error. Sets are equal only with
// the same tuples in the same order.
TEST_F(ValueCache, ASecondValueForOneContextMustAgree) {
    auto query = MakeQuery();
    auto Set = [&](Members members) {
        return BRNSmartPointer<OVRAElement>(new OVRASet(query.get(), std::move(members), 0));
    };
    struct Case {
        const char* name;
        BRNSmartPointer<OVRAElement> first;
        BRNSmartPointer<OVRAElement> second;
        bool accepted;
    };
    const Case cases[] = {
        {"equal numbers", Number(7), Number(7), true},
        {"different numbers", Number(7), Number(8), false},
        {"equal members", BRNSmartPointer<OVRAElement>(north), BRNSmartPointer<OVRAElement>(north), true},
        {"different members", BRNSmartPointer<OVRAElement>(north), BRNSmartPointer<OVRAElement>(south), false},
        {"member after number", Number(7), BRNSmartPointer<OVRAElement>(north), false},
        {"equal sets", Set({north, south}), Set({north, south}), true},
        {"sets in another order", Set({north, south}), Set({south, north}), false},
        {"set after member", BRNSmartPointer<OVRAElement>(north), Set({north}), false},
    };
    Context(*query, {tea});
    uint32_t id = 0;
    for (const Case& c : cases) {
        OVRAConstantExpression* e = Expression(*query, ++id, "RDD");
        Evaluate(*query, e, c.first);
        // The stack has not changed since Evaluate, so this store meets the entry just made. The
        // marker text stands for a call that raised nothing.
        EXPECT_EQ(InternalErrorOf([&] { query->AddValue(e, c.second, 0); }),
                  c.accepted ? "<nothing raised>" : "OVRAQuery::AddValue")
            << c.name;
        ASSERT_EQ(e->GetCache().size(), 1u) << c.name;
        // In the rejected cases of mixed types, such as a member after the number 7, this shows
        // that the failed store did not replace the value.
        EXPECT_EQ(e->GetCache().front().m_value->GetType(), c.first->GetType()) << c.name << ": the first value stays";
    }
}

// A null in the key matches a null in the entry for a lookup but not for a store, while two
// invalid members match in both modes even if they are distinct objects. Null or invalid beside a
// valid member matches in neither.
TEST_F(ValueCache, LookupsAndStoresMatchNullAndInvalidMembersDifferently) {
    // Distinct objects with the same hash, so a match cannot come from comparing pointers.
    BRNSmartPointer<OVRAMember> invalidA(new StandInMember(products, 0, 5));
    BRNSmartPointer<OVRAMember> invalidB(new StandInMember(products, 0, 5));
    struct Case {
        const char* name;
        BRNSmartPointer<OVRAMember> key;
        BRNSmartPointer<OVRAMember> entry;
        bool lookup;
        bool store;
    };
    const Case cases[] = {
        {"both null", nullptr, nullptr, true, false},
        {"null key", nullptr, tea, false, false},
        {"null entry", tea, nullptr, false, false},
        {"both invalid", invalidA, invalidB, true, true},
        {"one invalid", invalidA, tea, false, false},
        {"equal", tea, tea, true, true},
        {"different", tea, coffee, false, false},
    };
    auto query = MakeQuery();
    uint32_t id = 0;
    for (const Case& c : cases) {
        OVRAConstantExpression* e = Expression(*query, ++id, "RDD");
        OVRACacheResult entry;
        // The hash is set by hand and given to Find as it is, so 9 and 8 need no relation to the
        // members. Find must compare the hash as well as the context.
        entry.m_hash = 9;
        entry.m_context = {c.entry, north};  // longer than the key: still matches on the key's positions
        e->InsertCacheResult(0, &entry);
        EXPECT_EQ(e->Find(9, {c.key}, OVRAConstantExpression::MATCH_LOOKUP) != nullptr, c.lookup) << c.name;
        EXPECT_EQ(e->Find(9, {c.key}, OVRAConstantExpression::MATCH_STORE) != nullptr, c.store) << c.name;
        EXPECT_EQ(e->Find(8, {c.key}, OVRAConstantExpression::MATCH_LOOKUP), nullptr) << c.name << ": another hash";
        EXPECT_EQ(e->Find(9, {c.key, north, south}, OVRAConstantExpression::MATCH_LOOKUP), nullptr)
            << c.name << ": a context shorter than the key";
    }
}

// InsertCacheResult does not look for an entry with the same hash and context, so this list holds
// two. Value 2 went in last and stands in front, value 1 is at the back, and Find answers the
// first match from the front.
TEST_F(ValueCache, OfEqualMatchesTheMostRecentAnswers) {
    auto query = MakeQuery();
    OVRAConstantExpression* e = Expression(*query, 1, "RDD");
    for (int value : {1, 2}) {
        OVRACacheResult entry;
        entry.m_hash = 3;
        entry.m_context = {tea};
        entry.m_value = Number(value);
        e->InsertCacheResult(0, &entry);
    }
    OVRACacheResult* found = e->Find(3, {tea}, OVRAConstantExpression::MATCH_LOOKUP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &e->GetCache().front());
    // GetCache gives read-only access, hence the cast. The pointer must be to an element of this
    // list, not to a copy of an entry.
    e->MoveToFront(const_cast<OVRACacheResult*>(&e->GetCache().back()));
    EXPECT_EQ(e->Find(3, {tea}, OVRAConstantExpression::MATCH_LOOKUP), &e->GetCache().front())
        << "the entry moved to the front answers now";
}

// Aggregate members hang on the entry at the front of the list, which stands for the context
// evaluated last. With no entry there is no such context, and the search raises the internal
// error.
TEST_F(ValueCache, AggregateMembersAreKeptPerContextOfTheFrontEntry) {
    auto query = MakeQuery();
    OVRAConstantExpression* e = Expression(*query, 1, "RDD");
    EXPECT_EQ(InternalErrorOf([&] { e->FindAggregateMember(); }), "OVRAConstantExpression::GetLastContext");
    Context(*query, {tea});
    // The miss and its store leave the entry for tea in front, which the calls below work on.
    Evaluate(*query, e, Number(1));
    EXPECT_EQ(e->FindAggregateMember(), nullptr);
    e->AddAggregateMember(north);
    e->AddAggregateMember(south);
    // Of the two members added, the later one is answered.
    EXPECT_EQ(e->FindAggregateMember(), BRNSmartPointer<OVRAMember>(south));
}

}  // namespace
