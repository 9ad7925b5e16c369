// BRNReferenceCount objects through BRNSmartPointer (count 0 at birth, cleanup then
// delete on the last release, converting copies and moves, casts), and converting
// copies of the toolkit's element base, which SmartPointerTest does not cover.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "foundation/OVRAElement.h"

namespace {
struct Events {
    int cleanups = 0, deletes = 0;
};

struct Counted : BRNReferenceCount {
    explicit Counted(Events* e) : m_events(e) {}
    ~Counted() override { ++m_events->deletes; }
    void cleanup() override {
        EXPECT_EQ(m_events->deletes, 0);  // before the delete
        ++m_events->cleanups;
    }
    Events* m_events;
};
struct MoreCounted : Counted {
    using Counted::Counted;
};

struct Element : OVRAElement {
    explicit Element(int* deleted) : m_deleted(deleted) {}
    ~Element() override { ++*m_deleted; }
    ElementType GetType() override { return RESULT_ELEMENT; }
    char* Dump(char* b) override { b[0] = 0; return b; }
    int* m_deleted;
};
struct SubElement : Element {
    using Element::Element;
};
}  // namespace

TEST(ReferenceCount, LastReleaseCleansUpThenDeletes) {
    Events ev;
    auto* p = new Counted(&ev);
    EXPECT_EQ(p->getReferenceCount(), 0u);
    {
        BRNSmartPointer<Counted> a(p);
        EXPECT_EQ(p->getReferenceCount(), 1u);
        BRNSmartPointer<Counted> b(a);
        BRNSmartPointer<Counted> c;
        c = b;
        EXPECT_EQ(p->getReferenceCount(), 3u);
        c = p;  // assigning the held object: counted up first
        EXPECT_EQ(p->getReferenceCount(), 3u);
        b.reset();
        EXPECT_EQ(p->getReferenceCount(), 2u);
    }
    EXPECT_EQ(ev.cleanups, 1);
    EXPECT_EQ(ev.deletes, 1);
}

TEST(ReferenceCount, ObjectNoPointerTookIsNotDeletedByTheCount) {
    Events ev;
    auto* p = new Counted(&ev);
    p->removeReference();  // a release without a holder: the caller's error, left alone
    EXPECT_EQ(ev.deletes, 0);
    EXPECT_EQ(p->getReferenceCount(), 0u);
    const Counted copy(*p);  // a copy is a new object with its own count
    EXPECT_EQ(copy.getReferenceCount(), 0u);
    delete p;
    EXPECT_EQ(ev.deletes, 1);
}

TEST(ReferenceCount, ConvertingCopiesAndMovesKeepTheCount) {
    Events ev;
    BRNSmartPointer<MoreCounted> derived(new MoreCounted(&ev));
    BRNSmartPointer<Counted> base(derived);  // converting copy
    EXPECT_EQ(derived->getReferenceCount(), 2u);
    BRNSmartPointer<BRNReferenceCount> top = std::move(base);  // converting move: no count change
    EXPECT_TRUE(base.isNull());
    EXPECT_EQ(derived->getReferenceCount(), 2u);
    BRNSmartPointer<Counted> assigned;
    assigned = derived;  // converting assignment
    EXPECT_EQ(derived->getReferenceCount(), 3u);
    BRNSmartPointer<MoreCounted> back = brnDynamicCast<MoreCounted>(assigned);
    EXPECT_EQ(back.get(), derived.get());
    EXPECT_EQ(derived->getReferenceCount(), 4u);
    EXPECT_TRUE(brnDynamicCast<MoreCounted>(BRNSmartPointer<Counted>(nullptr)).isNull());
    EXPECT_TRUE(top == derived);
    derived = nullptr;
    back = nullptr;
    assigned = nullptr;
    EXPECT_EQ(ev.deletes, 0);
    top.reset();
    EXPECT_EQ(ev.deletes, 1);
    EXPECT_EQ(ev.cleanups, 1);
}

TEST(ReferenceCount, SelfMoveAndReleaseKeepObjects) {
    Events ev;
    BRNSmartPointer<Counted> a(new Counted(&ev));
    BRNSmartPointer<Counted>& alias = a;
    a = std::move(alias);  // self-move: nothing happens
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(a->getReferenceCount(), 1u);
    Counted* raw = a.release();  // the caller takes the reference
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    raw->removeReference();
    EXPECT_EQ(ev.deletes, 1);
}

TEST(ReferenceCount, CountsFromManyThreads) {
    Events ev;
    BRNSmartPointer<Counted> shared(new Counted(&ev));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                BRNSmartPointer<Counted> mine = shared;
                BRNSmartPointer<Counted> other = mine;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(shared->getReferenceCount(), 1u);
    shared.reset();
    EXPECT_EQ(ev.deletes, 1);
}

TEST(SmartPointer, ConvertingCopiesOfElements) {
    int deleted = 0;
    BRNSmartPointer<SubElement> sub(new SubElement(&deleted));
    {
        BRNSmartPointer<Element> middle = sub;  // converting copy
        EXPECT_EQ(sub->getReferenceCount(), 2u);
        BRNSmartPointer<OVRAElement> moved(std::move(middle));  // converting move
        EXPECT_TRUE(middle.isNull());
        EXPECT_EQ(sub->getReferenceCount(), 2u);
        BRNSmartPointer<SubElement> back = brnDynamicCast<SubElement>(moved);
        EXPECT_EQ(sub->getReferenceCount(), 3u);
        EXPECT_TRUE(brnDynamicCast<SubElement>(BRNSmartPointer<OVRAElement>(new Element(&deleted))).isNull());
        EXPECT_EQ(deleted, 1);  // the temporary Element went with its pointer
        deleted = 0;
    }
    EXPECT_EQ(sub->getReferenceCount(), 1u);
    // Assigning the only holder a pointer to its own object keeps it alive.
    sub = sub.get();
    EXPECT_EQ(deleted, 0);
    // Releasing through the base pointer deletes through the virtual destructor.
    BRNSmartPointer<OVRAElement> last = std::move(sub);
    last = nullptr;
    EXPECT_EQ(deleted, 1);
}
